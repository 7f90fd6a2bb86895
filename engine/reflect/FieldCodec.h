/*
 * Picks, at compile time, how a field of a given C++ type is written to JSON, read back and
 * copied. The three codec functions are the entry points and forward to the matching FieldCodec.
 * Scalars, math types, enums and references pass their values on to JsonIo, lists, maps and
 * optionals recurse into the codec of their element, and records go through the TypeInfo that
 * TypeRegistry holds for them. The context travels down with every call and carries the path at
 * which a failure is reported. List and map reads fill a local value and move it into the field
 * last.
 */
#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Curve.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3Int.h"
#include "engine/object/Ref.h"
#include "engine/reflect/DeserializationContext.h"
#include "engine/reflect/JsonIo.h"
#include "engine/reflect/Reflected.h"
#include "engine/reflect/SerializationContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/ValueTraits.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine::reflect {

// How a field type is written to and read from JSON, and copied between instances.
//
// A specialisation provides
//   static void toJson(const T& value, nlohmann::json& out, SerializationContext& ctx);
//   static void fromJson(T& value, const nlohmann::json& in, DeserializationContext& ctx);
// and optionally
//   static void copy(const T& from, T& to);   // default: to = from
// fromJson reports bad input with ctx.fail(reason) (the path is already at the value); value
// types and lists are left unchanged by a failed read, records may be partly updated. Codecs here
// go through JsonIo so that this header does not need the full nlohmann/json; specialisations
// elsewhere may use it directly.
template <class T>
struct FieldCodec {};

// The primary FieldCodec is empty, so a type without a specialisation makes this false instead of
// breaking the build. The containers below require it of their element, so a list of an
// unsupported type has no codec either, at whatever depth the type sits. copy is not asked for
// because it is optional.
template <class T>
concept HasFieldCodec = requires(const T& in, T& out, nlohmann::json& jsonOut,
                                 const nlohmann::json& jsonIn, SerializationContext& sctx,
                                 DeserializationContext& dctx) {
    FieldCodec<T>::toJson(in, jsonOut, sctx);
    FieldCodec<T>::fromJson(out, jsonIn, dctx);
};

template <class T>
void codecCopy(const T& from, T& to) {
    // The branch is chosen at compile time and the other one is not instantiated, so a type that
    // cannot be assigned still compiles here as long as its codec has copy.
    if constexpr (requires { FieldCodec<T>::copy(from, to); }) {
        FieldCodec<T>::copy(from, to);
    } else {
        to = from;
    }
}

template <class T>
void codecToJson(const T& value, nlohmann::json& out, SerializationContext& ctx) {
    FieldCodec<T>::toJson(value, out, ctx);
}

template <class T>
void codecFromJson(T& value, const nlohmann::json& in, DeserializationContext& ctx) {
    FieldCodec<T>::fromJson(value, in, ctx);
}

template <>
struct FieldCodec<bool> {
    static void toJson(bool v, nlohmann::json& out, SerializationContext&) {
        JsonIo::setBool(out, v);
    }
    static void fromJson(bool& v, const nlohmann::json& in, DeserializationContext& ctx) {
        v = JsonIo::readBool(in, ctx);
    }
};

// char and std::uint8_t are integral too, so they are stored as numbers, not as text.
template <std::integral I>
requires(!std::same_as<I, bool>) struct FieldCodec<I> {
    static void toJson(I v, nlohmann::json& out, SerializationContext&) {
        // Unsigned types need their own route: a std::uint64_t can hold 18446744073709551615,
        // while a signed 64-bit integer ends at 9223372036854775807.
        if constexpr (std::is_signed_v<I>) {
            JsonIo::setInt(out, v);
        } else {
            JsonIo::setUInt(out, v);
        }
    }
    static void fromJson(I& v, const nlohmann::json& in, DeserializationContext& ctx) {
        if constexpr (std::is_signed_v<I>) {
            v = static_cast<I>(JsonIo::readInt(in, std::numeric_limits<I>::min(),
                                               std::numeric_limits<I>::max(), ctx));
        } else {
            v = static_cast<I>(JsonIo::readUInt(in, std::numeric_limits<I>::max(), ctx));
        }
    }
};

template <>
struct FieldCodec<float> {
    static void toJson(float v, nlohmann::json& out, SerializationContext&) {
        JsonIo::setFloat(out, v);
    }
    static void fromJson(float& v, const nlohmann::json& in, DeserializationContext& ctx) {
        v = JsonIo::readFloat(in, ctx);
    }
};

template <>
struct FieldCodec<double> {
    static void toJson(double v, nlohmann::json& out, SerializationContext&) {
        JsonIo::setDouble(out, v);
    }
    static void fromJson(double& v, const nlohmann::json& in, DeserializationContext& ctx) {
        v = JsonIo::readDouble(in, ctx);
    }
};

template <>
struct FieldCodec<std::string> {
    static void toJson(const std::string& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::setString(out, v);
    }
    static void fromJson(std::string& v, const nlohmann::json& in, DeserializationContext& ctx) {
        v.assign(JsonIo::readString(in, ctx));
    }
};

namespace detail {
// Component names in the order the codecs fill their float or integer arrays. The two- and
// three-component types pass the same table and use only its first names, so the order must not
// change.
inline constexpr std::array<const char*, 4> kXyzw{"x", "y", "z", "w"};
inline constexpr std::array<const char*, 4> kRgba{"r", "g", "b", "a"};
} // namespace detail

// Arrays [x, y, z] or objects {"x": ..} (absent components keep their values).
template <>
struct FieldCodec<math::Vector2> {
    static void toJson(const math::Vector2& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeFloats(out, std::array{v.x, v.y});
    }
    static void fromJson(math::Vector2& v, const nlohmann::json& in, DeserializationContext& ctx) {
        // Starting from the current components is what lets an object leave some out: (1, 2) read
        // from {"y": 5} becomes (1, 5). v is assigned only after the read has returned, so a read
        // that throws leaves it as it was.
        std::array f{v.x, v.y};
        // The number after the names is the count of components an array has to supply. The colour
        // codecs pass 3 for four values, which makes alpha optional there.
        JsonIo::readFloats(in, f, detail::kXyzw, 2, ctx);
        v = {f[0], f[1]};
    }
};

template <>
struct FieldCodec<math::Vector3> {
    static void toJson(const math::Vector3& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeFloats(out, std::array{v.x, v.y, v.z});
    }
    static void fromJson(math::Vector3& v, const nlohmann::json& in, DeserializationContext& ctx) {
        std::array f{v.x, v.y, v.z};
        JsonIo::readFloats(in, f, detail::kXyzw, 3, ctx);
        v = {f[0], f[1], f[2]};
    }
};

template <>
struct FieldCodec<math::Vector4> {
    static void toJson(const math::Vector4& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeFloats(out, std::array{v.x, v.y, v.z, v.w});
    }
    static void fromJson(math::Vector4& v, const nlohmann::json& in, DeserializationContext& ctx) {
        std::array f{v.x, v.y, v.z, v.w};
        JsonIo::readFloats(in, f, detail::kXyzw, 4, ctx);
        v = {f[0], f[1], f[2], f[3]};
    }
};

template <>
struct FieldCodec<math::Quaternion> {
    static void toJson(const math::Quaternion& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeFloats(out, std::array{v.x, v.y, v.z, v.w});
    }
    static void fromJson(math::Quaternion& v, const nlohmann::json& in,
                         DeserializationContext& ctx) {
        std::array f{v.x, v.y, v.z, v.w};
        // Components are in x, y, z, w order, with w last. The codec does not normalise them, so a
        // caller that needs a unit quaternion must see to it.
        JsonIo::readFloats(in, f, detail::kXyzw, 4, ctx);
        v = {f[0], f[1], f[2], f[3]};
    }
};

// Also reads "#RRGGBB" / "#RRGGBBAA" and [r, g, b] (alpha kept).
template <>
struct FieldCodec<math::Color> {
    static void toJson(const math::Color& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeFloats(out, std::array{v.r, v.g, v.b, v.a});
    }
    static void fromJson(math::Color& v, const nlohmann::json& in, DeserializationContext& ctx) {
        // Text replaces the whole colour. v is not handed to the parser, so unlike the array form
        // below, a text without alpha does not keep the old one.
        if (JsonIo::isString(in)) {
            v = JsonIo::readValue(in, ValueKind::Color, nullptr, ctx).asColor();
            return;
        }
        std::array f{v.r, v.g, v.b, v.a};
        // With 3 required, f[3] still holds the old alpha after a short array: (1, 1, 1, 0.5) read
        // from [0, 0, 1] becomes (0, 0, 1, 0.5).
        JsonIo::readFloats(in, f, detail::kRgba, 3, ctx);
        v = {f[0], f[1], f[2], f[3]};
    }
};

template <>
struct FieldCodec<math::Rect> {
    static void toJson(const math::Rect& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeFloats(out, std::array{v.x, v.y, v.width, v.height});
    }
    static void fromJson(math::Rect& v, const nlohmann::json& in, DeserializationContext& ctx) {
        // The last two names differ from kXyzw, so a rectangle needs its own table. Its order must
        // match the array built from v below.
        static constexpr std::array<const char*, 4> kKeys{"x", "y", "width", "height"};
        std::array f{v.x, v.y, v.width, v.height};
        JsonIo::readFloats(in, f, kKeys, 4, ctx);
        v = math::Rect(f[0], f[1], f[2], f[3]);
    }
};

template <>
struct FieldCodec<math::Vector2Int> {
    static void toJson(const math::Vector2Int& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeInts(out, std::array<std::int64_t, 2>{v.x, v.y});
    }
    static void fromJson(math::Vector2Int& v, const nlohmann::json& in,
                         DeserializationContext& ctx) {
        // The components are read as 64-bit integers so that a number too large for int, such as
        // 3000000000, can still be held and compared with the limits before the casts below narrow
        // it.
        std::array<std::int64_t, 2> i{v.x, v.y};
        JsonIo::readInts(in, i, detail::kXyzw, 2, std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max(), ctx);
        v = {static_cast<int>(i[0]), static_cast<int>(i[1])};
    }
};

template <>
struct FieldCodec<math::Vector3Int> {
    static void toJson(const math::Vector3Int& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeInts(out, std::array<std::int64_t, 3>{v.x, v.y, v.z});
    }
    static void fromJson(math::Vector3Int& v, const nlohmann::json& in,
                         DeserializationContext& ctx) {
        std::array<std::int64_t, 3> i{v.x, v.y, v.z};
        JsonIo::readInts(in, i, detail::kXyzw, 3, std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max(), ctx);
        v = {static_cast<int>(i[0]), static_cast<int>(i[1]), static_cast<int>(i[2])};
    }
};

// [r, g, b, a] in 0..255 ([r, g, b] keeps alpha).
template <>
struct FieldCodec<math::Color32> {
    static void toJson(const math::Color32& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeInts(out, std::array<std::int64_t, 4>{v.r, v.g, v.b, v.a});
    }
    static void fromJson(math::Color32& v, const nlohmann::json& in, DeserializationContext& ctx) {
        std::array<std::int64_t, 4> i{v.r, v.g, v.b, v.a};
        // The bounds 0 and 255 protect the casts below, since 256 would wrap to 0 in a
        // std::uint8_t. As with Color, three components are enough and i[3] then keeps the old
        // alpha.
        JsonIo::readInts(in, i, detail::kRgba, 3, 0, 255, ctx);
        v = math::Color32(static_cast<std::uint8_t>(i[0]), static_cast<std::uint8_t>(i[1]),
                          static_cast<std::uint8_t>(i[2]), static_cast<std::uint8_t>(i[3]));
    }
};

// Array of keys [time, value, inTangent, outTangent]; infinite (step) tangents as "inf".
template <>
struct FieldCodec<math::Curve> {
    static void toJson(const math::Curve& v, nlohmann::json& out, SerializationContext&) {
        JsonIo::writeCurve(out, v);
    }
    static void fromJson(math::Curve& v, const nlohmann::json& in, DeserializationContext& ctx) {
        // The curve is passed by reference with no local copy in between, so leaving v unchanged
        // on a failed read is up to readCurve.
        JsonIo::readCurve(in, v, ctx);
    }
};

// Enumerator name (number when unnamed); read from name or number.
template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static void toJson(E v, nlohmann::json& out, SerializationContext&) {
        // The value travels as a std::int64_t beside the TypeInfo of E, so JsonIo can match names
        // and numbers without knowing the enum type.
        JsonIo::writeEnum(out, static_cast<std::int64_t>(v), TypeRegistry::get<E>());
    }
    static void fromJson(E& v, const nlohmann::json& in, DeserializationContext& ctx) {
        v = static_cast<E>(JsonIo::readEnum(in, TypeRegistry::get<E>(), ctx));
    }
};

// Through the context, which decides the JSON form and checks the class.
template <class T>
struct FieldCodec<object::Ref<T>> {
    // Only the id and the class T are handed over, so the object referred to is not itself written
    // by this codec.
    static void toJson(const object::Ref<T>& v, nlohmann::json& out, SerializationContext& ctx) {
        JsonIo::writeRef(out, v.id(), TypeRegistry::get<T>(), ctx);
    }
    static void fromJson(object::Ref<T>& v, const nlohmann::json& in, DeserializationContext& ctx) {
        v = object::Ref<T>::fromId(JsonIo::readRef(in, TypeRegistry::get<T>(), ctx));
    }
};

// A JSON array; reading replaces the whole list (elements start default-constructed).
template <class T>
requires HasFieldCodec<T>
struct FieldCodec<std::vector<T>> {
    static void toJson(const std::vector<T>& v, nlohmann::json& out, SerializationContext& ctx) {
        // Done before the loop so that an empty list is written as [] and append has an array to
        // grow.
        JsonIo::setArray(out);
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Keeps the index on the path for this iteration only, so a failure inside an element
            // is reported at that element.
            JsonPath::Scope scope(ctx.path(), i);
            // std::vector<bool> packs its elements and may return a proxy object instead of a
            // bool, so the element is converted before it reaches the codec.
            if constexpr (std::is_same_v<T, bool>) {
                FieldCodec<bool>::toJson(static_cast<bool>(v[i]), JsonIo::append(out), ctx);
            } else {
                FieldCodec<T>::toJson(v[i], JsonIo::append(out), ctx);
            }
        }
    }
    static void fromJson(std::vector<T>& v, const nlohmann::json& in, DeserializationContext& ctx) {
        const std::size_t count = JsonIo::arraySize(in, ctx);
        // Elements gather here and replace v only after the last one has been read. If the third
        // of five fails, v still holds its old list.
        std::vector<T> result;
        result.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            JsonPath::Scope scope(ctx.path(), i);
            // Each element starts afresh, so keys absent from a record in the array take the
            // defaults of T, not the values of the old element at that index. T must be
            // default-constructible.
            T item{};
            FieldCodec<T>::fromJson(item, JsonIo::element(in, i), ctx);
            result.push_back(std::move(item));
        }
        v = std::move(result);
    }
    static void copy(const std::vector<T>& from, std::vector<T>& to) {
        // Elements whose codec has its own copy may not be assignable, so they are copied one by
        // one. A list codec itself has copy, so nested lists take this branch and recurse level by
        // level.
        if constexpr (requires(const T& a, T& b) { FieldCodec<T>::copy(a, b); }) {
            // Drops surplus elements and default-constructs missing ones. Elements already in the
            // target are kept and copied into.
            to.resize(from.size());
            for (std::size_t i = 0; i < from.size(); ++i) {
                FieldCodec<T>::copy(from[i], to[i]);
            }
        } else {
            to = from;
        }
    }
};

// A JSON object; reading replaces the whole map.
template <class T>
requires HasFieldCodec<T>
struct FieldCodec<std::map<std::string, T>> {
    using Map = std::map<std::string, T>;
    static void toJson(const Map& v, nlohmann::json& out, SerializationContext& ctx) {
        // Done first so that an empty map is written as {} and not left as whatever out held
        // before.
        JsonIo::setObject(out);
        for (const auto& [key, item] : v) {
            JsonPath::Scope scope(ctx.path(), key);
            FieldCodec<T>::toJson(item, JsonIo::member(out, key), ctx);
        }
    }
    static void fromJson(Map& v, const nlohmann::json& in, DeserializationContext& ctx) {
        Map result;
        // No Scope is opened here, unlike in toJson: forEachMember receives the context, and the
        // path has to be at the member by the time the callback runs.
        JsonIo::forEachMember(in, ctx, [&](std::string_view key, const nlohmann::json& value) {
            T item{};
            FieldCodec<T>::fromJson(item, value, ctx);
            result.emplace(std::string(key), std::move(item));
        });
        v = std::move(result);
    }
    static void copy(const Map& from, Map& to) {
        if constexpr (requires(const T& a, T& b) { FieldCodec<T>::copy(a, b); }) {
            // Removes keys that the source lacks; to[key] below then creates a default item for
            // the codec to fill. The two maps must be distinct, as clearing a map copied onto
            // itself would lose its items.
            to.clear();
            for (const auto& [key, item] : from) {
                FieldCodec<T>::copy(item, to[key]);
            }
        } else {
            to = from;
        }
    }
};

// null for no value.
template <class T>
requires HasFieldCodec<T>
struct FieldCodec<std::optional<T>> {
    static void toJson(const std::optional<T>& v, nlohmann::json& out, SerializationContext& ctx) {
        if (v) {
            FieldCodec<T>::toJson(*v, out, ctx);
        } else {
            JsonIo::setNull(out);
        }
    }
    static void fromJson(std::optional<T>& v, const nlohmann::json& in,
                         DeserializationContext& ctx) {
        if (JsonIo::isNull(in)) {
            v.reset();
            return;
        }
        // Reads on top of a copy of the current value, so partial input merges: (1, 2, 3) read
        // from {"y": 5} becomes (1, 5, 3). An empty optional starts from T{} and would give (0, 5,
        // 0) if T{} is all zeros.
        T item = v.value_or(T{});
        FieldCodec<T>::fromJson(item, in, ctx);
        v = std::move(item);
    }
};

// A registered plain record: a JSON object of its fields (unknown keys ignored, absent ones
// keep their values).
template <ReflectedRecord T>
struct FieldCodec<T> {
    static void toJson(const T& v, nlohmann::json& out, SerializationContext& ctx) {
        TypeRegistry::get<T>().fieldsToJson(&v, out, ctx);
    }
    static void fromJson(T& v, const nlohmann::json& in, DeserializationContext& ctx) {
        // The fields are read straight into v, not into a copy, which is why a failure midway can
        // leave the earlier ones changed.
        TypeRegistry::get<T>().fieldsFromJson(&v, in, ctx);
    }
    static void copy(const T& from, T& to) {
        // Assignment is preferred because it also carries members that are not registered as
        // fields. A record that cannot be assigned, for example one with a member derived from the
        // move-only EditorEventBase, falls back to copying its registered fields, and its other
        // members in the target stay as they are.
        if constexpr (std::is_copy_assignable_v<T>) {
            to = from;
        } else {
            TypeRegistry::get<T>().copyFields(&from, &to);
        }
    }
};

} // namespace engine::reflect
