/*
 * Maps C++ types to dynamic values at compile time: Value::as and Value::from pick the
 * specialisation for T, which calls the matching Value reader or constructor. Integers add a range
 * check of their own, because Value stores just two integer widths. References and pointers are
 * resolved through the object table and checked against T, with the pointer form going through the
 * Ref form. type() yields the TypeInfo for enums and object kinds and null for the plain kinds.
 * The two Value templates are defined here, so code that calls them has to include this header.
 */
#pragma once

#include "engine/object/Object.h"
#include "engine/object/ObjectTable.h"
#include "engine/object/Ref.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

#include <concepts>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine::reflect {

// How a C++ type maps to a dynamic Value: its kind, its TypeInfo (enums, referenced classes),
// and conversions both ways (fromValue throws ReflectionError). Specialise for new value
// types; types without a specialisation have no value form (lists, records, curves).
template <class T>
struct ValueTraits {};

// The primary template is empty, so the presence of kind is what marks a type as having a value
// form.
template <class T>
concept HasValueTraits = requires {
    ValueTraits<T>::kind;
};

namespace detail {
[[noreturn]] void failOutOfRange(std::int64_t value);
[[noreturn]] void failObjectValue(object::ObjectId id, const object::Object* object,
                                  const TypeInfo& expected);
} // namespace detail

template <>
struct ValueTraits<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
    static const TypeInfo* type() { return nullptr; }
    static Value toValue(bool v) { return v; }
    static bool fromValue(const Value& v) { return v.asBool(); }
};

// The size test for kind repeats the one in Value's integral constructor and has to agree with it,
// or toValue would produce a kind other than the one reported. By it uint16_t is Int and uint32_t
// is Int64, whose range holds 4294967295.
template <std::integral I>
requires(!std::same_as<I, bool>) struct ValueTraits<I> {
    static constexpr ValueKind kind = (sizeof(I) < 4 || (sizeof(I) == 4 && std::is_signed_v<I>))
                                          ? ValueKind::Int
                                          : ValueKind::Int64;
    static const TypeInfo* type() { return nullptr; }
    static Value toValue(I v) { return Value(v); }
    static I fromValue(const Value& v) {
        // Read as the kind the field reports, so errors name it ("expected int").
        const std::int64_t wide = kind == ValueKind::Int ? v.asInt() : v.asInt64();
        if constexpr (std::is_unsigned_v<I>) {
            // The negative test comes first: cast to uint64_t, -1 would be a huge positive number.
            // For uint8_t, 300 passes asInt and is refused here.
            if (wide < 0 || static_cast<std::uint64_t>(wide) > std::numeric_limits<I>::max()) {
                detail::failOutOfRange(wide);
            }
        } else if constexpr (sizeof(I) < sizeof(std::int64_t)) {
            if (wide < std::numeric_limits<I>::min() || wide > std::numeric_limits<I>::max()) {
                detail::failOutOfRange(wide);
            }
        }
        return static_cast<I>(wide);
    }
};

template <>
struct ValueTraits<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static const TypeInfo* type() { return nullptr; }
    static Value toValue(float v) { return v; }
    static float fromValue(const Value& v) { return v.asFloat(); }
};

template <>
struct ValueTraits<double> {
    static constexpr ValueKind kind = ValueKind::Double;
    static const TypeInfo* type() { return nullptr; }
    static Value toValue(double v) { return v; }
    static double fromValue(const Value& v) { return v.asDouble(); }
};

template <>
struct ValueTraits<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
    static const TypeInfo* type() { return nullptr; }
    static Value toValue(const std::string& v) { return v; }
    static std::string fromValue(const Value& v) { return v.asString(); }
};

// Parameters only: the view points into the argument Value, alive for the call.
template <>
struct ValueTraits<std::string_view> {
    static constexpr ValueKind kind = ValueKind::String;
    static const TypeInfo* type() { return nullptr; }
    static Value toValue(std::string_view v) { return v; }
    static std::string_view fromValue(const Value& v) { return v.asString(); }
};

// Type is pasted into the math class, the ValueKind enumerator and the as reader, so a new entry
// needs the same name in all three.
#define CLIMB_MATH_VALUE_TRAITS(Type)                                                              \
    template <>                                                                                    \
    struct ValueTraits<math::Type> {                                                               \
        static constexpr ValueKind kind = ValueKind::Type;                                         \
        static const TypeInfo* type() { return nullptr; }                                          \
        static Value toValue(const math::Type& v) { return v; }                                    \
        static math::Type fromValue(const Value& v) { return v.as##Type(); }                       \
    };
CLIMB_MATH_VALUE_TRAITS(Vector2)
CLIMB_MATH_VALUE_TRAITS(Vector3)
CLIMB_MATH_VALUE_TRAITS(Vector4)
CLIMB_MATH_VALUE_TRAITS(Quaternion)
CLIMB_MATH_VALUE_TRAITS(Color)
#undef CLIMB_MATH_VALUE_TRAITS

template <class E>
requires std::is_enum_v<E>
struct ValueTraits<E> {
    static constexpr ValueKind kind = ValueKind::Enum;
    static const TypeInfo* type() { return &TypeRegistry::get<E>(); }
    static Value toValue(E v) { return Value::enumeration(static_cast<std::int64_t>(v), *type()); }
    // Refuses an enumerator of another enum, but a plain integer is cast to E without a check that
    // E names it.
    static E fromValue(const Value& v) { return static_cast<E>(v.asEnum(*type())); }
};

template <>
struct ValueTraits<object::ObjectId> {
    static constexpr ValueKind kind = ValueKind::Object;
    static const TypeInfo* type() { return &TypeRegistry::objectType(); }
    static Value toValue(object::ObjectId v) { return v; }
    // Hands out the id as it is; unlike the Ref form it does not check that the object exists.
    static object::ObjectId fromValue(const Value& v) { return v.asObject(); }
};

// An object Value converts to a reference only when the object exists and is a T (none gives
// an empty reference).
template <class T>
requires std::derived_from<T, object::Object>
struct ValueTraits<object::Ref<T>> {
    static constexpr ValueKind kind = ValueKind::Object;
    static const TypeInfo* type() { return &TypeRegistry::get<T>(); }
    static Value toValue(const object::Ref<T>& v) { return v.id(); }
    static object::Ref<T> fromValue(const Value& v) {
        const object::ObjectId id = v.asObject();
        // None has to return before the cast, since a null typed is treated as a failure below.
        if (id.isNone()) {
            return {};
        }
        object::Object* object = object::ObjectTable::resolveCurrent(id);
        // dynamic_cast turns null into null, so a missing object and one of the wrong class both
        // end in the same test, and failObjectValue tells them apart.
        T* typed = dynamic_cast<T*>(object);
        if (typed == nullptr) {
            detail::failObjectValue(id, object, *type());
        }
        return object::Ref<T>(typed);
    }
};

template <class T>
requires std::derived_from<T, object::Object>
struct ValueTraits<T*> {
    static constexpr ValueKind kind = ValueKind::Object;
    // const is removed so that const T* and T* share one TypeInfo.
    static const TypeInfo* type() { return &TypeRegistry::get<std::remove_const_t<T>>(); }
    // A null pointer becomes an Object value with an empty id, not a None value.
    static Value toValue(T* v) { return v ? v->id() : object::ObjectId{}; }
    static T* fromValue(const Value& v) {
        return ValueTraits<object::Ref<std::remove_const_t<T>>>::fromValue(v).get();
    }
};

template <class T>
T Value::as() const {
    return ValueTraits<T>::fromValue(*this);
}

template <class T>
Value Value::from(const T& value) {
    return ValueTraits<T>::toValue(value);
}

} // namespace engine::reflect
