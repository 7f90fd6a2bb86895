#include "engine/reflect/EditorEventBase.h"

#include "engine/object/Object.h"
#include "engine/object/ObjectTable.h"
#include "engine/reflect/DeserializationContext.h"
#include "engine/reflect/JsonIo.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/SerializationContext.h"
#include "engine/reflect/TypeRegistry.h"

#include <array>
#include <cstdio>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::reflect {

namespace {

// The handler is created on first use, so it is ready even during static initialization. It starts
// out empty, which sends messages to stderr.
EditorEventBase::ErrorHandler& errorHandler() {
    static EditorEventBase::ErrorHandler handler;
    return handler;
}

// Lists the arguments for an error message, using a type's own name where there is one and the
// name of the kind otherwise.
std::string describeKinds(std::span<const EventArgument> arguments) {
    std::string out = "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        out += i ? ", " : "";
        const TypeInfo* type = arguments[i].type ? arguments[i].type() : nullptr;
        out += type ? type->name() : std::string(valueKindName(arguments[i].kind));
    }
    return out + ")";
}

// Whether an event argument of kind `from` can always be passed to parameter `to`.
bool argumentFits(const EventArgument& from, const ParameterInfo& to) {
    if (!Value::canConvert(from.kind, to.kind)) {
        return false;
    }
    const TypeInfo* fromType = from.type ? from.type() : nullptr;
    const TypeInfo* toType = to.type();
    // Two different enums share one kind, so the kind test above would let a value of one reach a
    // parameter of the other.
    if (from.kind == ValueKind::Enum && to.kind == ValueKind::Enum) {
        return fromType == toType;
    }
    // With either class unknown this test is skipped and the kinds alone decide. Two classes that
    // merely share a base are refused, since neither is a subclass of the other.
    if (from.kind == ValueKind::Object && fromType && toType) {
        // A subclass argument always fits; a base-class one is checked per call.
        return fromType->isA(*toType) || toType->isA(*fromType);
    }
    return true;
}

} // namespace

void EditorEventBase::setErrorHandler(ErrorHandler handler) {
    errorHandler() = std::move(handler);
}

void EditorEventBase::reportError(const std::string& message) {
    // An empty handler tests false, so setting one brings back the output to stderr.
    if (const ErrorHandler& handler = errorHandler()) {
        handler(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

void EditorEventBase::reportListenerError(const std::exception_ptr& error) {
    try {
        // Rethrowing recovers the exception's type from the pointer, so what() can be reported
        // when there is one.
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        reportError(fmt::format("event listener: {}", exception.what()));
    } catch (...) {
        reportError("event listener: unknown exception");
    }
}

// The depth stays above zero for the whole of EditorEvent::invoke(), so this refuses changes made
// from listeners as well as from persistent calls.
void EditorEventBase::requireNotInvoking() const {
    if (invokeDepth_ > 0) {
        throw std::logic_error("an event's persistent calls cannot change while it is invoked");
    }
}

PersistentCall EditorEventBase::bind(const TypeInfo& targetType, object::ObjectId target,
                                     std::string_view method, PersistentCall::Mode mode,
                                     const Value* argument) const {
    const MethodInfo* info = targetType.findMethod(method);
    if (info == nullptr) {
        throw ReflectionError(fmt::format("{} has no operation '{}'", targetType.name(), method));
    }
    const auto parameters = info->parameters();
    PersistentCall call{target, info, mode, {}};
    switch (mode) {
    case PersistentCall::Mode::NoArgument:
        if (info->requiredParameterCount() > 0) {
            throw ReflectionError(fmt::format("{} needs an argument: give \"argument\" or "
                                              "\"dynamic\": true",
                                              info->signature()));
        }
        break;
    case PersistentCall::Mode::Fixed:
        if (parameters.empty() || info->requiredParameterCount() > 1) {
            throw ReflectionError(
                fmt::format("{} does not take exactly one argument", info->signature()));
        }
        try {
            call.argument = argument->convertTo(parameters[0].kind, parameters[0].type());
        } catch (const ReflectionError& error) {
            throw ReflectionError(
                fmt::format("argument for {}: {}", info->signature(), error.what()));
        }
        break;
    case PersistentCall::Mode::Dynamic: {
        bool fits = parameters.size() >= arguments_.size() &&
                    info->requiredParameterCount() <= arguments_.size();
        for (std::size_t i = 0; fits && i < arguments_.size(); ++i) {
            fits = argumentFits(arguments_[i], parameters[i]);
        }
        if (!fits) {
            throw ReflectionError(fmt::format("{} cannot take the event's arguments {}",
                                              info->signature(), describeKinds(arguments_)));
        }
        break;
    }
    }
    return call;
}

void EditorEventBase::add(PersistentCall call) {
    dynamicCalls_ += call.mode == PersistentCall::Mode::Dynamic ? 1 : 0;
    calls_.push_back(std::move(call));
}

namespace {

const TypeInfo& liveTargetType(object::ObjectId target) {
    const object::Object* object = object::ObjectTable::resolveCurrent(target);
    if (object == nullptr) {
        throw ReflectionError("event call target does not exist");
    }
    const TypeInfo* type = TypeRegistry::of(*object);
    if (type == nullptr) {
        throw ReflectionError(
            fmt::format("event call target '{}' is of an unregistered class", object->name()));
    }
    return *type;
}

} // namespace

void EditorEventBase::addPersistentCall(object::ObjectId target, std::string_view method) {
    requireNotInvoking();
    add(bind(liveTargetType(target), target, method, PersistentCall::Mode::NoArgument, nullptr));
}

void EditorEventBase::addPersistentCall(object::ObjectId target, std::string_view method,
                                        const Value& argument) {
    requireNotInvoking();
    add(bind(liveTargetType(target), target, method, PersistentCall::Mode::Fixed, &argument));
}

void EditorEventBase::addDynamicCall(object::ObjectId target, std::string_view method) {
    requireNotInvoking();
    add(bind(liveTargetType(target), target, method, PersistentCall::Mode::Dynamic, nullptr));
}

void EditorEventBase::clearPersistentCalls() {
    requireNotInvoking();
    calls_.clear();
    dynamicCalls_ = 0;
}

// Replaces this event's calls instead of adding to them. The targets are copied as ids, so both
// events then call the same objects. Events with different arguments are refused because Dynamic
// calls were checked against the argument list of the event they were bound on.
void EditorEventBase::copyPersistentCallsFrom(const EditorEventBase& other) {
    requireNotInvoking();
    bool same = arguments_.size() == other.arguments_.size();
    for (std::size_t i = 0; same && i < arguments_.size(); ++i) {
        same = arguments_[i].kind == other.arguments_[i].kind &&
               arguments_[i].type == other.arguments_[i].type;
    }
    if (!same) {
        throw ReflectionError("cannot copy calls between events with different arguments");
    }
    calls_ = other.calls_;
    dynamicCalls_ = other.dynamicCalls_;
}

void EditorEventBase::invokePersistent(std::span<const Value> eventArgs) {
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const PersistentCall& call = calls_[i];
        object::Object* object = object::ObjectTable::resolveCurrent(call.target);
        if (object == nullptr) {
            continue;
        }
        void* self = call.method->listedIn().cast(*object);
        if (self == nullptr) {
            continue;
        }
        try {
            switch (call.mode) {
            case PersistentCall::Mode::NoArgument:
                call.method->invoke(self, std::span<const Value>());
                break;
            case PersistentCall::Mode::Fixed:
                call.method->invoke(self, std::span<const Value>(&call.argument, 1));
                break;
            case PersistentCall::Mode::Dynamic:
                call.method->invoke(self, eventArgs);
                break;
            }
        } catch (const std::exception& error) {
            reportError(fmt::format("event call {}.{} on '{}': {}", call.method->listedIn().name(),
                                    call.method->name(), object->name(), error.what()));
        } catch (...) {
            reportError(fmt::format("event call {}.{} on '{}': unknown exception",
                                    call.method->listedIn().name(), call.method->name(),
                                    object->name()));
        }
    }
}

void EditorEventBase::toJson(nlohmann::json& out, SerializationContext& ctx) const {
    // An event without calls still writes an empty "calls" array. The path scopes follow the JSON
    // being built, so an error raised inside writeRef() or writeValue() can name the entry it
    // concerns.
    out = nlohmann::json::object();
    nlohmann::json& calls = out["calls"];
    calls = nlohmann::json::array();
    JsonPath::Scope callsScope(ctx.path(), "calls");
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const PersistentCall& call = calls_[i];
        JsonPath::Scope scope(ctx.path(), i);
        nlohmann::json& entry = calls.emplace_back(nlohmann::json::object());
        {
            JsonPath::Scope targetScope(ctx.path(), "target");
            entry["target"] = ctx.writeRef(call.target, call.method->listedIn());
        }
        entry["method"] = call.method->name();
        // A NoArgument call writes neither "argument" nor "dynamic", and fromJson() tells the
        // three modes apart by these keys.
        if (call.mode == PersistentCall::Mode::Fixed) {
            JsonPath::Scope argumentScope(ctx.path(), "argument");
            // bind() accepts Fixed mode only for a method that has a parameter, so the first one
            // exists.
            JsonIo::writeValue(entry["argument"], call.argument,
                               call.method->parameters()[0].type(), ctx);
        } else if (call.mode == PersistentCall::Mode::Dynamic) {
            entry["dynamic"] = true;
        }
    }
}

void EditorEventBase::fromJson(const nlohmann::json& in, DeserializationContext& ctx) {
    requireNotInvoking();
    JsonIo::requireObject(in, ctx);
    static constexpr std::array<std::string_view, 1> kEventKeys{"calls"};
    static constexpr std::array<std::string_view, 4> kCallKeys{"target", "method", "argument",
                                                               "dynamic"};
    JsonIo::checkKeys(in, kEventKeys, "event key", ctx);
    std::vector<PersistentCall> calls;
    int dynamicCalls = 0;
    if (const auto it = in.find("calls"); it != in.end()) {
        JsonPath::Scope callsScope(ctx.path(), "calls");
        const std::size_t count = JsonIo::arraySize(*it, ctx);
        calls.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            JsonPath::Scope scope(ctx.path(), i);
            const nlohmann::json& entry = (*it)[i];
            JsonIo::requireObject(entry, ctx);
            JsonIo::checkKeys(entry, kCallKeys, "call key", ctx);

            const auto targetIt = entry.find("target");
            const auto methodIt = entry.find("method");
            if (targetIt == entry.end() || methodIt == entry.end()) {
                ctx.fail("a call needs \"target\" and \"method\"");
            }
            object::ObjectId target;
            const TypeInfo* targetType = nullptr;
            {
                JsonPath::Scope targetScope(ctx.path(), "target");
                target = ctx.readRef(*targetIt, TypeRegistry::objectType());
                if (target.isNone()) {
                    ctx.fail("the call has no target");
                }
                targetType = ctx.typeOf(target);
                if (targetType == nullptr) {
                    ctx.fail("the class of the call target is not registered");
                }
            }
            std::string_view method;
            {
                JsonPath::Scope methodScope(ctx.path(), "method");
                method = JsonIo::readString(*methodIt, ctx);
                if (targetType->findMethod(method) == nullptr) {
                    ctx.fail(fmt::format("{} has no operation '{}'", targetType->name(), method));
                }
            }

            PersistentCall::Mode mode = PersistentCall::Mode::NoArgument;
            Value argument;
            const auto argumentIt = entry.find("argument");
            const auto dynamicIt = entry.find("dynamic");
            bool dynamic = false;
            if (dynamicIt != entry.end()) {
                JsonPath::Scope dynamicScope(ctx.path(), "dynamic");
                dynamic = JsonIo::readBool(*dynamicIt, ctx);
            }
            if (argumentIt != entry.end() && dynamic) {
                ctx.fail("a call takes either \"argument\" or \"dynamic\", not both");
            }
            if (argumentIt != entry.end()) {
                JsonPath::Scope argumentScope(ctx.path(), "argument");
                const auto parameters = targetType->findMethod(method)->parameters();
                if (parameters.empty()) {
                    ctx.fail(fmt::format("{} takes no argument",
                                         targetType->findMethod(method)->signature()));
                }
                argument =
                    JsonIo::readValue(*argumentIt, parameters[0].kind, parameters[0].type(), ctx);
                mode = PersistentCall::Mode::Fixed;
            } else if (dynamic) {
                mode = PersistentCall::Mode::Dynamic;
            }
            try {
                calls.push_back(bind(*targetType, target, method, mode, &argument));
            } catch (const ReflectionError& error) {
                ctx.fail(error.what());
            }
            dynamicCalls += mode == PersistentCall::Mode::Dynamic ? 1 : 0;
        }
    }
    calls_ = std::move(calls);
    dynamicCalls_ = dynamicCalls;
}

} // namespace engine::reflect
