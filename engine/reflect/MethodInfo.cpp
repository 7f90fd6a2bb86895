/*
 * Calls a reflected operation with dynamic Values and words its error messages. An object::Object
 * is first cast to the class the operation is listed in; then the shared path checks the argument
 * count and the object, fills in missing arguments from the defaults, shifts the pointer to the
 * declaring class and runs the invoker. Conversion failures come out as ReflectionError, with the
 * readable signature built here.
 */
#include "engine/reflect/MethodInfo.h"

#include "engine/object/Object.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/TypeInfo.h"

#include <array>
#include <fmt/format.h>

namespace engine::reflect {

MethodInfo::MethodInfo(std::string methodName, std::vector<ParameterInfo> parameterList,
                       ValueKind resultKind, TypeGetter resultType, Invoker invoker, bool isStatic)
    : name_(std::move(methodName)), parameters_(std::move(parameterList)), returnKind_(resultKind),
      returnType_(resultType), invoker_(std::move(invoker)), isStatic_(isStatic) {}

// The result is one past the last parameter without a default, not a tally, because arguments are
// positional: with defaults on the second and third of three parameters it is 1.
std::size_t MethodInfo::requiredParameterCount() const {
    std::size_t count = 0;
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (!parameters_[i].defaultValue) {
            count = i + 1;
        }
    }
    return count;
}

void* MethodInfo::adjust(void* self) const {
    if (isStatic_) {
        return nullptr;
    }
    // Each step turns the pointer into one to the next base, whose address may differ.
    // declaringType_ must be listedIn_ or lie on its base chain, since that match is what ends the
    // loop.
    for (const TypeInfo* type = listedIn_; type != declaringType_; type = type->base_) {
        self = type->upcast_(self);
    }
    return self;
}

std::string MethodInfo::qualifiedName() const {
    return fmt::format("{}.{}", listedIn_ ? listedIn_->name() : std::string("?"), name_);
}

std::string MethodInfo::signature() const {
    std::string out = qualifiedName() + "(";
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        const ParameterInfo& p = parameters_[i];
        if (i > 0) {
            out += ", ";
        }
        const TypeInfo* type = p.type();
        out += type ? type->name() : std::string(valueKindName(p.kind));
        out += ' ';
        out += p.name;
        if (p.defaultValue) {
            out += " = ";
            out += p.defaultValue->toString();
        }
    }
    out += ')';
    return out;
}

Value MethodInfo::invoke(void* self, std::span<const Value> args) const {
    if (args.size() > parameters_.size()) {
        throw ReflectionError(fmt::format("{}: takes {} argument(s), got {}", signature(),
                                          parameters_.size(), args.size()));
    }
    if (!isStatic_ && self == nullptr) {
        throw ReflectionError(fmt::format("{}: called without an object", qualifiedName()));
    }
    if (args.size() < parameters_.size()) {
        return invokeWithDefaults(self, args);
    }
    return call(self, args);
}

Value MethodInfo::invokeWithDefaults(void* self, std::span<const Value> args) const {
    // Has room for kMaxParameters (8) values, so parameters_ must not be longer. With three
    // parameters and one argument, slot 0 is copied from args and slots 1 and 2 from the defaults.
    std::array<Value, kMaxParameters> filled;
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        if (i < args.size()) {
            filled[i] = args[i];
        } else if (parameters_[i].defaultValue) {
            filled[i] = *parameters_[i].defaultValue;
        } else {
            throw ReflectionError(fmt::format("{}: missing argument {} '{}'", signature(), i + 1,
                                              parameters_[i].name));
        }
    }
    // Pass just the slots in use: the invoker expects exactly one value per parameter.
    return call(self, std::span<const Value>(filled.data(), parameters_.size()));
}

Value MethodInfo::call(void* self, std::span<const Value> actual) const {
    try {
        return invoker_(adjust(self), actual);
    } catch (const ArgumentConversionError& error) {
        // The index counts from 0 and the message from 1, so index 0 is reported as argument 1.
        throw ReflectionError(fmt::format("{}: argument {} '{}': {}", signature(), error.index + 1,
                                          parameters_[error.index].name, error.reason));
    }
}

Value MethodInfo::invoke(object::Object& self, std::span<const Value> args) const {
    void* cast = isStatic_ ? nullptr : listedIn_->cast(self);
    if (!isStatic_ && cast == nullptr) {
        throw ReflectionError(fmt::format("{}: object '{}' is not a {}", qualifiedName(),
                                          self.name(), listedIn_->name()));
    }
    return invoke(cast, args);
}

} // namespace engine::reflect
