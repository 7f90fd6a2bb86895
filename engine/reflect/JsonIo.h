#pragma once

#include "engine/math/Curve.h"
#include "engine/object/ObjectId.h"
#include "engine/reflect/FunctionRef.h"
#include "engine/reflect/ValueKind.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

namespace engine::reflect {

class DeserializationContext;
class SerializationContext;
class TypeInfo;
class Value;

// The JSON operations field codecs need, compiled once here so that headers declaring codecs
// (included by every reflected class) only need <nlohmann/json_fwd.hpp>. Readers fail()
// through the context, at its current path, when the JSON has the wrong shape.
class JsonIo {
public:
    using Json = nlohmann::json;

    static void setNull(Json& out);
    static void setBool(Json& out, bool value);
    static void setInt(Json& out, std::int64_t value);
    static void setUInt(Json& out, std::uint64_t value);
    // Floats are written in their shortest round-trip form (0.1f as 0.1); infinities and NaN
    // as the strings "inf", "-inf", "nan", which the number readers accept back.
    static void setFloat(Json& out, float value);
    static void setDouble(Json& out, double value);
    static void setString(Json& out, std::string_view value);
    static void setArray(Json& out);
    // Appends a null element to an array and returns it.
    static Json& append(Json& array);
    static void setObject(Json& out);
    // The member `key` of an object (created as null when missing).
    static Json& member(Json& object, std::string_view key);
    static void assign(Json& out, const Json& value);

    static bool isNull(const Json& in);
    static bool isObject(const Json& in);
    static bool isArray(const Json& in);
    static bool isString(const Json& in);
    static std::string_view typeName(const Json& in);

    static bool readBool(const Json& in, DeserializationContext& ctx);
    // An integer in [min, max]; a float is accepted when it holds a whole number.
    static std::int64_t readInt(const Json& in, std::int64_t min, std::int64_t max,
                                DeserializationContext& ctx);
    static std::uint64_t readUInt(const Json& in, std::uint64_t max, DeserializationContext& ctx);
    static double readDouble(const Json& in, DeserializationContext& ctx);
    static float readFloat(const Json& in, DeserializationContext& ctx);
    static std::string_view readString(const Json& in, DeserializationContext& ctx);

    // Element count of an array; fails when `in` is not an array.
    static std::size_t arraySize(const Json& in, DeserializationContext& ctx);
    static const Json& element(const Json& array, std::size_t index);
    // The member `key` of an object, or null when absent or `in` is not an object.
    static const Json* find(const Json& in, std::string_view key);
    // Calls `visit` for each member of an object, with the path at that member; fails when
    // `in` is not an object.
    static void forEachMember(const Json& in, DeserializationContext& ctx,
                              FunctionRef<void(std::string_view key, const Json& value)> visit);
    // Fails unless `in` is an object.
    static void requireObject(const Json& in, DeserializationContext& ctx);
    // When the context refuses unknown keys: fails at the first key of the object `in` that is
    // not in `known`, naming the known keys spelt closest to it. `what` names such a key
    // ("field", "call key").
    static void checkKeys(const Json& in, std::span<const std::string_view> known,
                          std::string_view what, DeserializationContext& ctx);

    // A fixed group of floats (vector, quaternion, color): written as an array; read from an
    // array of `minCount`..keys.size() numbers or from an object keyed by `keys` (absent keys
    // keep their values).
    static void writeFloats(Json& out, std::span<const float> values);
    static void readFloats(const Json& in, std::span<float> values,
                           std::span<const char* const> keys, std::size_t minCount,
                           DeserializationContext& ctx);

    // The same for integer groups (int vectors, 8-bit colors), each in [min, max].
    static void writeInts(Json& out, std::span<const std::int64_t> values);
    static void readInts(const Json& in, std::span<std::int64_t> values,
                         std::span<const char* const> keys, std::size_t minCount, std::int64_t min,
                         std::int64_t max, DeserializationContext& ctx);

    // A curve as an array of keys [time, value, inTangent, outTangent]; keys are read from
    // arrays of 2 to 4 numbers (absent tangents are 0) or objects with those names, and the
    // curve from such an array or {"keys": [...]}. Reading replaces the curve.
    static void writeCurve(Json& out, const math::Curve& curve);
    static void readCurve(const Json& in, math::Curve& curve, DeserializationContext& ctx);

    // Values of the dynamic kinds: objects through the context's references (declared as
    // pointing to `type`, or to any object when null), enums by name, a color also from a
    // "#RRGGBB[AA]" string.
    static void writeValue(Json& out, const Value& value, const TypeInfo* type,
                           SerializationContext& ctx);
    static Value readValue(const Json& in, ValueKind kind, const TypeInfo* type,
                           DeserializationContext& ctx);

    // Enumerators are written by name (the number when it has none), read by name or number.
    static void writeEnum(Json& out, std::int64_t value, const TypeInfo& type);
    static std::int64_t readEnum(const Json& in, const TypeInfo& type, DeserializationContext& ctx);

    // Object references, through the context.
    static void writeRef(Json& out, object::ObjectId id, const TypeInfo& expected,
                         SerializationContext& ctx);
    static object::ObjectId readRef(const Json& in, const TypeInfo& expected,
                                    DeserializationContext& ctx);
};

} // namespace engine::reflect
