/*
 * Maps each ValueKind to the fixed name used in error messages, as in "expected int, got string".
 */
#include "engine/reflect/ValueKind.h"

namespace engine::reflect {

// The views refer to string literals, so they stay valid for the whole program.
std::string_view valueKindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::None:
        return "none";
    case ValueKind::Bool:
        return "bool";
    case ValueKind::Int:
        return "int";
    case ValueKind::Int64:
        return "int64";
    case ValueKind::Float:
        return "float";
    case ValueKind::Double:
        return "double";
    case ValueKind::String:
        return "string";
    case ValueKind::Vector2:
        return "Vector2";
    case ValueKind::Vector3:
        return "Vector3";
    case ValueKind::Vector4:
        return "Vector4";
    case ValueKind::Quaternion:
        return "Quaternion";
    case ValueKind::Color:
        return "Color";
    case ValueKind::Object:
        return "object";
    case ValueKind::Enum:
        return "enum";
    }
    // With no default case above, compilers can warn about an enumerator left out.
    return "?";
}

} // namespace engine::reflect
