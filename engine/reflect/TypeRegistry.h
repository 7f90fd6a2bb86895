#pragma once

#include "engine/reflect/TypeInfo.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine::object {
class Object;
}

namespace engine::reflect {

namespace detail {
// Builds a type's TypeInfo from its reflect() function; defined in TypeBuilder.h, which a
// translation unit must include to call TypeRegistry::get<T>() (engine/reflect/Reflect.h does).
template <class T>
struct Reflector;
} // namespace detail

// The process-wide table of reflected types.
//
// A type is registered the first time get<T>() is called for it: that runs the static
// T::reflect(TypeBuilder<T>&) the class declares (or a free reflect(TypeBuilder<T>&) found
// next to an enum or external struct). Registering a class registers its base first. Nothing
// depends on static initialisers, so types defined in static libraries are never lost; but a
// type can only be found BY NAME (or listed by all()/derivedFrom()) once it has been
// registered, so each layer lists its types once at start-up:
//     engine::reflect::registerTypes<Ladder, LadderStep, GameSettings>();
class TypeRegistry {
public:
    template <class T>
    static const TypeInfo& get();

    template <class... T>
    static void registerTypes() {
        (get<T>(), ...);
    }

    // By full name, else by short name when exactly one registered type has it.
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    // The registered class of `object`'s dynamic type, or null when that class has not been
    // registered.
    static const TypeInfo* of(const object::Object& object);

    // Every registered type, in registration order (a base before its subclasses).
    static std::span<const TypeInfo* const> all();
    // Every registered strict subclass of `base`, abstract ones included, in registration order.
    static std::vector<const TypeInfo*> derivedFrom(const TypeInfo& base);

    // The root class, object::Object.
    static const TypeInfo& objectType();

    // Used by get<T>(): the TypeInfo for `type`, built by `build` if it was not yet.
    using BuildFunction = void (*)(TypeInfo&);
    static const TypeInfo& ensure(std::type_index type, BuildFunction build);

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    using NameIndex = std::unordered_map<std::string, const TypeInfo*, StringHash, std::equal_to<>>;

    static TypeRegistry& instance();
    void index(const TypeInfo& type);

    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::vector<const TypeInfo*> ordered_;
    NameIndex byName_;
    NameIndex byShortName_; // null value: more than one type has that short name
};

template <class T>
const TypeInfo& TypeRegistry::get() {
    // A plain pointer, not a reference initialised by a function-local static: a type whose
    // registration asks for itself (through a member of its own type) must see the entry
    // being built, not re-enter a static initialiser.
    static const TypeInfo* cached = nullptr;
    if (cached == nullptr) {
        const TypeInfo& info = ensure(typeid(T), &detail::Reflector<T>::build);
        if (info.state_ != TypeInfo::State::Built) {
            return info;
        }
        cached = &info;
    }
    return *cached;
}

template <class... T>
void registerTypes() {
    TypeRegistry::registerTypes<T...>();
}

} // namespace engine::reflect
