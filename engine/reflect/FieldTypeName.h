/*
 * Turns a C++ field type into a readable name chosen at compile time. The primary template handles
 * scalars, strings, math types, and enums and records, whose names come from TypeRegistry. Partial
 * specialisations handle references, object pointers and containers, and the container ones
 * recurse into their element type, so names nest to the depth of the C++ type. No result is
 * stored: each call builds a new string.
 */
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Curve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/math/Vector4.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

#include <concepts>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::reflect {

// How a field's type is named to people writing data files: "int", "float", "string",
// "Vector3", "Ref<Game.Step>", "list<float>", "map<string, int>", "optional<Color>", a
// record's or enum's registered name. Evaluated on demand (names of other types are only
// known once those are registered).
template <class T>
struct FieldTypeName {
    // The order of the branches matters: bool is also an integral type, so testing it later would
    // name it by its width as an unsigned integer.
    static std::string name() {
        if constexpr (std::is_same_v<T, bool>) {
            return "bool";
        } else if constexpr (std::is_integral_v<T>) {
            const std::string bits = std::to_string(sizeof(T) * 8);
            if constexpr (std::is_signed_v<T>) {
                // Only the 4-byte signed type drops its width: int32_t gives "int", int16_t gives
                // "int16" and uint32_t gives "uint32".
                return sizeof(T) == 4 ? std::string("int") : "int" + bits;
            } else {
                return "uint" + bits;
            }
        } else if constexpr (std::is_same_v<T, float>) {
            return "float";
        } else if constexpr (std::is_same_v<T, double>) {
            return "double";
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "string";
        } else if constexpr (std::is_enum_v<T> || ReflectedRecord<T>) {
            // Because this is `if constexpr`, the registry lookup is instantiated just for enums
            // and reflected records.
            return TypeRegistry::get<T>().name();
        } else {
            return mathName();
        }
    }

private:
    // Last step of name(), reached by types that no earlier branch took. A type that is not listed
    // here either is named "value" instead of failing to compile.
    static std::string mathName() {
        if constexpr (std::is_same_v<T, math::Vector2>) {
            return "Vector2";
        } else if constexpr (std::is_same_v<T, math::Vector3>) {
            return "Vector3";
        } else if constexpr (std::is_same_v<T, math::Vector4>) {
            return "Vector4";
        } else if constexpr (std::is_same_v<T, math::Quaternion>) {
            return "Quaternion";
        } else if constexpr (std::is_same_v<T, math::Color>) {
            return "Color";
        } else if constexpr (std::is_same_v<T, math::Color32>) {
            return "Color32";
        } else if constexpr (std::is_same_v<T, math::Rect>) {
            return "Rect";
        } else if constexpr (std::is_same_v<T, math::Vector2Int>) {
            return "Vector2Int";
        } else if constexpr (std::is_same_v<T, math::Vector3Int>) {
            return "Vector3Int";
        } else if constexpr (std::is_same_v<T, math::Curve>) {
            return "Curve";
        } else {
            return "value";
        }
    }
};

template <class T>
struct FieldTypeName<object::Ref<T>> {
    static std::string name() { return "Ref<" + TypeRegistry::get<T>().name() + ">"; }
};

// Event arguments may be plain pointers to objects.
template <std::derived_from<object::Object> T>
struct FieldTypeName<T*> {
    // Const is stripped before the lookup, so `T*` and `const T*` share one name. Unlike Ref, the
    // name has no wrapper around it.
    static std::string name() { return TypeRegistry::get<std::remove_const_t<T>>().name(); }
};

template <class T>
struct FieldTypeName<std::vector<T>> {
    // Recursion goes through FieldTypeName, so std::vector<std::optional<float>> gives
    // "list<optional<float>>".
    static std::string name() { return "list<" + FieldTypeName<T>::name() + ">"; }
};

template <class T>
struct FieldTypeName<std::map<std::string, T>> {
    // Matches string keys only; a map with another key type goes to the primary template.
    static std::string name() { return "map<string, " + FieldTypeName<T>::name() + ">"; }
};

template <class T>
struct FieldTypeName<std::optional<T>> {
    static std::string name() { return "optional<" + FieldTypeName<T>::name() + ">"; }
};

} // namespace engine::reflect
