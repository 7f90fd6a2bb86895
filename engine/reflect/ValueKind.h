#pragma once

#include <cstdint>
#include <string_view>

namespace engine::reflect {

// What a dynamic Value holds, and what a field, parameter or return value can be read as.
// None also marks members that have no single-value form (lists, records, curves).
enum class ValueKind : std::uint8_t {
    None,
    Bool,
    Int,   // int32
    Int64, // also unsigned 32-bit fields
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Object, // a reference to an engine object, by id
    Enum,   // an enumerator of a registered enum type
};

std::string_view valueKindName(ValueKind kind);

constexpr bool isNumericKind(ValueKind kind) {
    return kind == ValueKind::Int || kind == ValueKind::Int64 || kind == ValueKind::Float ||
           kind == ValueKind::Double;
}

} // namespace engine::reflect
