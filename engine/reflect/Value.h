#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/object/ObjectId.h"
#include "engine/reflect/ValueKind.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine::reflect {

class TypeInfo;

// A dynamically typed value: what the debug console reads and writes, what remote
// configuration delivers, what an event binding passes as its fixed argument, what attributes
// carry.
//
// Conversion rules of the as...() readers (each throws ReflectionError when a rule fails):
// - numbers convert among int, int64, float and double; a float or double converts to an
//   integer only when it holds a whole number in range, an int64 to int only when in range;
// - an enum reads as its integer; an integer reads as an enum of any registered enum type;
// - none reads as a null object reference;
// - nothing else converts: strings are turned into other kinds only by parse(), explicitly.
class Value {
public:
    struct EnumValue {
        std::int64_t value = 0;
        const TypeInfo* type = nullptr;
        friend bool operator==(const EnumValue&, const EnumValue&) = default;
    };
    struct ObjectValue {
        object::ObjectId id;
        friend bool operator==(const ObjectValue&, const ObjectValue&) = default;
    };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool value) : data_(value) {}
    template <std::integral I>
    requires(!std::same_as<I, bool>) Value(I value) {
        if constexpr (sizeof(I) < 4 || (sizeof(I) == 4 && std::is_signed_v<I>)) {
            data_.template emplace<std::int32_t>(static_cast<std::int32_t>(value));
        } else {
            data_.template emplace<std::int64_t>(static_cast<std::int64_t>(value));
        }
    }
    Value(float value) : data_(value) {}
    Value(double value) : data_(value) {}
    Value(std::string value) : data_(std::move(value)) {}
    Value(std::string_view value) : data_(std::string(value)) {}
    Value(const char* value) : data_(std::string(value)) {}
    Value(const math::Vector2& value) : data_(value) {}
    Value(const math::Vector3& value) : data_(value) {}
    Value(const math::Vector4& value) : data_(value) {}
    Value(const math::Quaternion& value) : data_(value) {}
    Value(const math::Color& value) : data_(value) {}
    Value(object::ObjectId id) : data_(ObjectValue{id}) {}

    static Value enumeration(std::int64_t value, const TypeInfo& type) {
        Value result;
        result.data_.emplace<EnumValue>(EnumValue{value, &type});
        return result;
    }

    ValueKind kind() const { return static_cast<ValueKind>(data_.index()); }
    bool isNone() const { return kind() == ValueKind::None; }
    std::string_view kindName() const { return valueKindName(kind()); }
    // The enum type of an Enum value, else null.
    const TypeInfo* enumType() const;

    bool asBool() const;
    std::int32_t asInt() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    const std::string& asString() const;
    math::Vector2 asVector2() const;
    math::Vector3 asVector3() const;
    math::Vector4 asVector4() const;
    math::Quaternion asQuaternion() const;
    math::Color asColor() const;
    object::ObjectId asObject() const;
    // The integer of an enumerator of `type` (or of any integer value).
    std::int64_t asEnum(const TypeInfo& type) const;

    // Typed reads and writes through ValueTraits (ValueTraits.h): value.as<Ladder*>(),
    // Value::from(mode).
    template <class T>
    T as() const;
    template <class T>
    static Value from(const T& value);

    // This value as `kind` under the rules above; `type` names the enum type for Enum.
    Value convertTo(ValueKind kind, const TypeInfo* type = nullptr) const;
    // Whether every value of kind `from` converts to `to` without loss of meaning; used to
    // check bindings before any value exists.
    static bool canConvert(ValueKind from, ValueKind to);

    // Text for the console: numbers in shortest round-trip form, vectors as "(1, 2, 3)",
    // enums by enumerator name, objects as "#index:generation" or "none".
    std::string toString() const;
    // Reads console text as `kind`: bool accepts true/false/1/0/yes/no/on/off; vectors take
    // 2-4 numbers separated by commas or spaces, optionally in parentheses; a color also takes
    // "#RRGGBB" or "#RRGGBBAA"; an enum its enumerator name or number; an object only
    // "none" or "#index:generation". Throws ReflectionError on malformed text.
    static Value parse(std::string_view text, ValueKind kind, const TypeInfo* enumType = nullptr);

    // Same kind and same contents (Int 1 and Float 1 differ).
    friend bool operator==(const Value& a, const Value& b);

private:
    [[noreturn]] void failConversion(ValueKind to) const;
    std::int64_t integerOrFail(ValueKind to, std::int64_t min, std::int64_t max) const;

    // Alternative order matches ValueKind.
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                 math::Vector2, math::Vector3, math::Vector4, math::Quaternion, math::Color,
                 ObjectValue, EnumValue>
        data_;
};

} // namespace engine::reflect
