/*
 * Builds TypeInfo objects on first request and finds them by C++ type, full name or short name.
 * ensure() creates the entry, runs the build function, lets finish() merge the base, indexes the
 * names and only then marks the type Built and appends it to ordered_. Because finish() insists on
 * a built base, bases precede their subclasses in that list. The detail functions at the end serve
 * registration: they derive default names, check parameter lists and raise errors as
 * std::logic_error, which ensure() answers by resetting the type.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/object/Object.h"
#include "engine/reflect/TypeBuilder.h"

#include <fmt/format.h>
#include <stdexcept>

namespace engine::reflect {

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::ensure(std::type_index type, BuildFunction build) {
    TypeRegistry& registry = instance();
    auto [it, inserted] = registry.byType_.try_emplace(type);
    if (inserted) {
        it->second = std::make_unique<TypeInfo>(type);
    }
    // The reference is taken before build() runs, because nested registrations may add to byType_.
    // The TypeInfo sits behind a unique_ptr, so its address holds even if the map rearranges
    // itself.
    TypeInfo& info = *it->second;
    if (info.state_ != TypeInfo::State::Unbuilt) {
        return info; // built, or being built further up this call stack
    }
    // Set before build() so that a type which refers back to itself, directly or through another,
    // gets this unfinished entry instead of recursing forever.
    info.state_ = TypeInfo::State::Building;
    try {
        build(info);
        info.finish();
        // Comes after finish() and before Built, so a name clash still fails the registration as a
        // whole.
        registry.index(info);
    } catch (...) {
        // The emptied entry stays in byType_ as Unbuilt, so references handed out during the build
        // don't dangle and a later call builds it again.
        info.reset();
        throw;
    }
    info.state_ = TypeInfo::State::Built;
    registry.ordered_.push_back(&info);
    return info;
}

void TypeRegistry::index(const TypeInfo& type) {
    if (type.name().empty()) {
        throw std::logic_error("reflected type has an empty name");
    }
    auto [it, inserted] = byName_.try_emplace(type.name(), &type);
    if (!inserted) {
        throw std::logic_error(
            fmt::format("two reflected types are both named \"{}\"", type.name()));
    }
    const std::string shortName(type.shortName());
    auto [shortIt, shortInserted] = byShortName_.try_emplace(shortName, &type);
    if (!shortInserted) {
        // A shared short name is kept as null rather than erased. After "Menus.Item" and
        // "Shop.Item", "Item" finds nothing, and a third Item can't claim it either.
        shortIt->second = nullptr;
    }
}

// Full names win: a type named plainly "Item" is found even when "Menus.Item" has the same short
// name. An ambiguous short name returns the stored null, just like an unknown one.
const TypeInfo* TypeRegistry::find(std::string_view name) {
    const TypeRegistry& registry = instance();
    if (auto it = registry.byName_.find(name); it != registry.byName_.end()) {
        return it->second;
    }
    if (auto it = registry.byShortName_.find(name); it != registry.byShortName_.end()) {
        return it->second;
    }
    return nullptr;
}

// Never triggers a build, and hides a type whose registration is still running or has failed.
const TypeInfo* TypeRegistry::find(std::type_index type) {
    const TypeRegistry& registry = instance();
    const auto it = registry.byType_.find(type);
    if (it == registry.byType_.end() || it->second->state_ != TypeInfo::State::Built) {
        return nullptr;
    }
    return it->second.get();
}

// Matches the exact type: an object of an unregistered subclass gives null, not its nearest
// registered base.
const TypeInfo* TypeRegistry::of(const object::Object& object) {
    return find(typeid(object));
}

// The span views the live list, so registering another type while holding it can invalidate it.
std::span<const TypeInfo* const> TypeRegistry::all() {
    return instance().ordered_;
}

// Covers indirect subclasses too, leaves out the base itself, and knows only types built so far.
// Parents come before their children.
std::vector<const TypeInfo*> TypeRegistry::derivedFrom(const TypeInfo& base) {
    std::vector<const TypeInfo*> result;
    for (const TypeInfo* type : instance().ordered_) {
        if (type != &base && type->isA(base)) {
            result.push_back(type);
        }
    }
    return result;
}

const TypeInfo& TypeRegistry::objectType() {
    return get<object::Object>();
}

void detail::Reflector<object::Object>::build(TypeInfo& info) {
    TypeBuilder<object::Object> type(info);
    type.name("engine.core.Object").abstract();
}

} // namespace engine::reflect

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine::reflect::detail {

std::string defaultTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free. cxxName views into it, so the
    // buffer must live until the loop has copied the characters.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // If demangling fails, the raw type_info name is used.
    std::string_view cxxName = status == 0 && demangled ? demangled.get() : type.name();
    static constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    std::string name;
    name.reserve(cxxName.size());
    // Rewrites C++ scopes as dots and drops anonymous namespaces: "game::(anonymous
    // namespace)::Door" becomes "game.Door".
    while (!cxxName.empty()) {
        if (cxxName.starts_with(kAnonymous)) {
            cxxName.remove_prefix(kAnonymous.size());
        } else if (cxxName.starts_with("::")) {
            name += '.';
            cxxName.remove_prefix(2);
        } else {
            name += cxxName.front();
            cxxName.remove_prefix(1);
        }
    }
    return name;
}

// Doesn't return; the checks in completeParameters() rely on that to stop at the first problem.
void failRegistration(const TypeInfo& type, std::string_view message) {
    throw std::logic_error(fmt::format("registering {}: {}", type.name(), message));
}

void failDuplicate(const TypeInfo& type, std::string_view member) {
    failRegistration(type, fmt::format("\"{}\" is declared twice", member));
}

void completeParameters(const TypeInfo& type, std::vector<ParameterInfo>& parameters,
                        std::initializer_list<std::string_view> names,
                        std::initializer_list<Value> defaults) {
    if (names.size() != 0 && names.size() != parameters.size()) {
        failRegistration(type, "parameter names do not match the parameter count");
    }
    // Must precede the subtraction further down, which would wrap around with more defaults than
    // parameters.
    if (defaults.size() > parameters.size()) {
        failRegistration(type, "more defaults than parameters");
    }
    if (parameters.size() > MethodInfo::kMaxParameters) {
        failRegistration(
            type, fmt::format("operations take at most {} parameters", MethodInfo::kMaxParameters));
    }
    // Names are set before the defaults so that a bad default can be reported by parameter name.
    // With no names given they become arg0, arg1 and so on.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        parameters[i].name =
            names.size() != 0 ? std::string(names.begin()[i]) : fmt::format("arg{}", i);
    }
    // Defaults belong to the last parameters, as in C++: three parameters with two defaults start
    // at index 1, leaving parameter 0 without one.
    std::size_t index = parameters.size() - defaults.size();
    for (const Value& value : defaults) {
        ParameterInfo& parameter = parameters[index++];
        try {
            // Converting now makes a default of the wrong type fail at registration instead of at
            // a later call.
            parameter.defaultValue = value.convertTo(parameter.kind, parameter.type());
        } catch (const std::exception& error) {
            failRegistration(
                type, fmt::format("default of parameter '{}': {}", parameter.name, error.what()));
        }
    }
}

} // namespace engine::reflect::detail
