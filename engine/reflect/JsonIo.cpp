/*
 * Converts scalars, strings, number groups, curves, enums, object references and dynamic values to
 * and from nlohmann JSON. Writers replace the element passed as `out`; nested output is made by
 * taking a new element from append() or member() and handing it to another writer. Readers check
 * the JSON type before getting the value and report a mismatch through ctx.fail(), which must not
 * return, since the failing branches have no fallback. Readers that descend push a JsonPath::Scope
 * first, so a failure is reported at the nested position. The path and the unknown-key policy live
 * in the context; nothing mutable is kept here.
 */
#include "engine/reflect/JsonIo.h"

#include "engine/datafile/UnknownKey.h"
#include "engine/reflect/DeserializationContext.h"
#include "engine/reflect/SerializationContext.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace engine::reflect {

namespace {

// The double that prints like the float does, so 0.1f is stored as 0.1, not 0.100000001.
double shortestDouble(float value) {
    // The shortest text of a float is brief ("-1.1754944e-38" is 14 characters), so 32 bytes
    // suffice and the to_chars error code is not checked.
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    // Starts from the plain widened value, because from_chars leaves its target unchanged when it
    // fails.
    double result = value;
    std::from_chars(buffer.data(), written.ptr, result);
    return result;
}

// JSON has no literal for these values, and nlohmann would dump them as null, so they become
// strings that readDouble() knows. Returns false with `out` untouched for a finite value, which
// the caller then writes itself.
bool setNonFinite(nlohmann::json& out, double value) {
    if (std::isnan(value)) {
        out = "nan";
    } else if (std::isinf(value)) {
        out = value > 0 ? "inf" : "-inf";
    } else {
        return false;
    }
    return true;
}

// Being noreturn lets readers such as readDouble() end on this call without a return statement.
// That holds only as long as ctx.fail() never returns.
[[noreturn]] void failExpected(std::string_view what, const nlohmann::json& in,
                               DeserializationContext& ctx) {
    ctx.fail(fmt::format("expected {}, got {}", what, JsonIo::typeName(in)));
}

std::string describeNumber(const nlohmann::json& in) {
    return in.dump();
}

// The object form of a group of numbers names only its components.
void checkGroupKeys(const nlohmann::json& in, std::span<const char* const> keys, std::size_t count,
                    DeserializationContext& ctx) {
    std::array<std::string_view, 4> known{};
    // Capping by both sizes keeps the copy inside `keys` and the four slots. The count is that of
    // the values, not the names: a Vector2 passes 2 with the names x, y, z, w, so "z" counts as
    // unknown.
    count = std::min({count, keys.size(), known.size()});
    std::copy_n(keys.begin(), count, known.begin());
    JsonIo::checkKeys(in, std::span(known.data(), count), "component", ctx);
}

} // namespace

void JsonIo::setNull(Json& out) {
    out = nullptr;
}
void JsonIo::setBool(Json& out, bool value) {
    out = value;
}
void JsonIo::setInt(Json& out, std::int64_t value) {
    out = value;
}
void JsonIo::setUInt(Json& out, std::uint64_t value) {
    out = value;
}

// Widening the float for the non-finite test is harmless, as infinity and NaN stay what they are.
void JsonIo::setFloat(Json& out, float value) {
    if (!setNonFinite(out, value)) {
        out = shortestDouble(value);
    }
}

void JsonIo::setDouble(Json& out, double value) {
    if (!setNonFinite(out, value)) {
        // No shortening is needed here, since nlohmann already prints a double in a form that
        // parses back to the same value.
        out = value;
    }
}

void JsonIo::setString(Json& out, std::string_view value) {
    out = std::string(value);
}
void JsonIo::setArray(Json& out) {
    // An explicit empty array makes an empty list appear as [] and not as null.
    out = Json::array();
}

JsonIo::Json& JsonIo::append(Json& array) {
    array.push_back(nullptr);
    // The array's storage may move when it grows, so finish with this reference before appending
    // again.
    return array.back();
}

void JsonIo::setObject(Json& out) {
    out = Json::object();
}

JsonIo::Json& JsonIo::member(Json& object, std::string_view key) {
    // operator[] turns a null `object` into an object first, and throws if it holds another type.
    // The reference stays valid while further members are added.
    return object[std::string(key)];
}

void JsonIo::assign(Json& out, const Json& value) {
    out = value;
}

bool JsonIo::isNull(const Json& in) {
    return in.is_null();
}
bool JsonIo::isObject(const Json& in) {
    return in.is_object();
}
bool JsonIo::isArray(const Json& in) {
    return in.is_array();
}
bool JsonIo::isString(const Json& in) {
    return in.is_string();
}

// Names the type for error messages. The three number representations share one name because the
// difference means nothing to someone editing the data.
std::string_view JsonIo::typeName(const Json& in) {
    switch (in.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "number";
    case Json::value_t::string:
        return "string";
    case Json::value_t::array:
        return "array";
    case Json::value_t::object:
        return "object";
    default:
        return "binary";
    }
}

bool JsonIo::readBool(const Json& in, DeserializationContext& ctx) {
    if (!in.is_boolean()) {
        failExpected("a bool", in, ctx);
    }
    return in.get<bool>();
}

// Handles the three ways nlohmann stores a number: unsigned, signed and floating point. 3.0 reads
// as 3, while 3.5 is refused.
std::int64_t JsonIo::readInt(const Json& in, std::int64_t min, std::int64_t max,
                             DeserializationContext& ctx) {
    std::int64_t result = 0;
    // Must come before the is_number_integer() test, which is also true for unsigned numbers; a
    // value above the int64 range would otherwise be converted to a wrong signed one.
    if (in.is_number_unsigned()) {
        const auto u = in.get<std::uint64_t>();
        // Compared as unsigned, before the cast, so 9223372036854775808 is reported as out of
        // range instead of turning negative. This relies on `max` not being negative.
        if (u > static_cast<std::uint64_t>(max)) {
            ctx.fail(fmt::format("{} is out of range [{}, {}]", u, min, max));
        }
        return static_cast<std::int64_t>(u);
    }
    if (in.is_number_integer()) {
        result = in.get<std::int64_t>();
    } else if (in.is_number_float()) {
        const double d = in.get<double>();
        // The upper bound is exclusive because 2^63 is exact as a double but one too large for
        // int64. Checking it first matters, as casting an out-of-range double is undefined. NaN
        // also fails here, since it is unequal to itself.
        if (std::trunc(d) != d || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
            ctx.fail(fmt::format("expected an integer, got {}", describeNumber(in)));
        }
        result = static_cast<std::int64_t>(d);
    } else {
        failExpected("an integer", in, ctx);
    }
    if (result < min || result > max) {
        ctx.fail(fmt::format("{} is out of range [{}, {}]", result, min, max));
    }
    return result;
}

// Non-negative integers parsed from text arrive as unsigned and are handled directly, so the upper
// half of the uint64 range is reachable.
std::uint64_t JsonIo::readUInt(const Json& in, std::uint64_t max, DeserializationContext& ctx) {
    if (in.is_number_unsigned()) {
        const auto u = in.get<std::uint64_t>();
        if (u > max) {
            ctx.fail(fmt::format("{} is out of range [0, {}]", u, max));
        }
        return u;
    }
    // Signed and floating-point numbers go through readInt() with its full range, which leaves the
    // real limits to the check below.
    const std::int64_t i = readInt(in, std::numeric_limits<std::int64_t>::min(),
                                   std::numeric_limits<std::int64_t>::max(), ctx);
    // The sign is tested before the cast, which would turn -1 into the largest uint64.
    if (i < 0 || static_cast<std::uint64_t>(i) > max) {
        ctx.fail(fmt::format("{} is out of range [0, {}]", i, max));
    }
    return static_cast<std::uint64_t>(i);
}

// Accepts any number representation, plus the three exact strings that setNonFinite() writes.
// Other strings, such as "1.5", fall through to the failure.
double JsonIo::readDouble(const Json& in, DeserializationContext& ctx) {
    if (in.is_number()) {
        return in.get<double>();
    }
    if (in.is_string()) {
        const auto& s = in.get_ref<const std::string&>();
        if (s == "inf") {
            return std::numeric_limits<double>::infinity();
        }
        if (s == "-inf") {
            return -std::numeric_limits<double>::infinity();
        }
        if (s == "nan") {
            return std::numeric_limits<double>::quiet_NaN();
        }
    }
    failExpected("a number", in, ctx);
}

float JsonIo::readFloat(const Json& in, DeserializationContext& ctx) {
    const double d = readDouble(in, ctx);
    // Only finite values are checked, so an infinity read from "inf" passes through while 1e39 is
    // refused. The check precedes the cast because converting a double beyond the float range is
    // undefined.
    if (std::isfinite(d) && std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        ctx.fail(fmt::format("{} is out of range for float", describeNumber(in)));
    }
    return static_cast<float>(d);
}

// The returned view points into the string held by `in`, so it must not outlive that JSON or be
// used after it changes.
std::string_view JsonIo::readString(const Json& in, DeserializationContext& ctx) {
    if (!in.is_string()) {
        failExpected("a string", in, ctx);
    }
    return in.get_ref<const std::string&>();
}

std::size_t JsonIo::arraySize(const Json& in, DeserializationContext& ctx) {
    if (!in.is_array()) {
        failExpected("an array", in, ctx);
    }
    return in.size();
}

// The index is not checked; it must be below the size that arraySize() returned.
const JsonIo::Json& JsonIo::element(const Json& array, std::size_t index) {
    return array[index];
}

// A member whose value is JSON null still gives a valid pointer; nullptr means there is no such
// member.
const JsonIo::Json* JsonIo::find(const Json& in, std::string_view key) {
    if (!in.is_object()) {
        return nullptr;
    }
    const auto it = in.find(key);
    return it == in.end() ? nullptr : &*it;
}

void JsonIo::requireObject(const Json& in, DeserializationContext& ctx) {
    if (!in.is_object()) {
        failExpected("an object", in, ctx);
    }
}

void JsonIo::checkKeys(const Json& in, std::span<const std::string_view> known,
                       std::string_view what, DeserializationContext& ctx) {
    // Contexts that tolerate unknown keys skip the search altogether.
    if (!ctx.refusesUnknownKeys()) {
        return;
    }
    if (const std::string* key = datafile::UnknownKey::find(in, known)) {
        // Steps into the offending key before failing, so the reported path ends at that key and
        // not at the object around it.
        JsonPath::Scope scope(ctx.path(), *key);
        ctx.fail(datafile::UnknownKey::reason(what, *key, known));
    }
}

void JsonIo::forEachMember(const Json& in, DeserializationContext& ctx,
                           FunctionRef<void(std::string_view, const Json&)> visit) {
    requireObject(in, ctx);
    for (const auto& [key, value] : in.items()) {
        // Held while `visit` runs, so its failures are located at this member, and popped before
        // the next member is entered.
        JsonPath::Scope scope(ctx.path(), key);
        visit(key, value);
    }
}

void JsonIo::writeFloats(Json& out, std::span<const float> values) {
    out = Json::array();
    for (float v : values) {
        setFloat(append(out), v);
    }
}

// Fills `values` in place, so callers preset the defaults for components that may be left out.
// `keys` needs at least as many names as there are values. When a component fails, those before it
// have already been overwritten.
void JsonIo::readFloats(const Json& in, std::span<float> values, std::span<const char* const> keys,
                        std::size_t minCount, DeserializationContext& ctx) {
    if (in.is_array()) {
        // The upper limit is the number of values, not of names. A color (4 values, minimum 3)
        // given two numbers reports "expected 3 to 4 numbers, got 2".
        if (in.size() < minCount || in.size() > values.size()) {
            ctx.fail(minCount == values.size()
                         ? fmt::format("expected {} numbers, got {}", values.size(), in.size())
                         : fmt::format("expected {} to {} numbers, got {}", minCount, values.size(),
                                       in.size()));
        }
        // A shorter array fills the leading values and leaves the rest at their presets.
        for (std::size_t i = 0; i < in.size(); ++i) {
            JsonPath::Scope scope(ctx.path(), i);
            values[i] = readFloat(in[i], ctx);
        }
        return;
    }
    if (!in.is_object()) {
        failExpected(fmt::format("an array of {} numbers or an object", values.size()), in, ctx);
    }
    checkGroupKeys(in, keys, values.size(), ctx);
    // `minCount` plays no part in the object form, so even {} is accepted and changes nothing. A
    // caller that needs certain keys has to test for them, as readCurve() does.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const Json* member = find(in, keys[i])) {
            JsonPath::Scope scope(ctx.path(), keys[i]);
            values[i] = readFloat(*member, ctx);
        }
    }
}

void JsonIo::writeInts(Json& out, std::span<const std::int64_t> values) {
    out = Json::array();
    for (std::int64_t v : values) {
        out.push_back(v);
    }
}

// Follows the same steps as readFloats(), with each component also held to [min, max]; with limits
// 0 and 255, a component of 256 fails at its own index or key.
void JsonIo::readInts(const Json& in, std::span<std::int64_t> values,
                      std::span<const char* const> keys, std::size_t minCount, std::int64_t min,
                      std::int64_t max, DeserializationContext& ctx) {
    if (in.is_array()) {
        if (in.size() < minCount || in.size() > values.size()) {
            ctx.fail(minCount == values.size()
                         ? fmt::format("expected {} integers, got {}", values.size(), in.size())
                         : fmt::format("expected {} to {} integers, got {}", minCount,
                                       values.size(), in.size()));
        }
        for (std::size_t i = 0; i < in.size(); ++i) {
            JsonPath::Scope scope(ctx.path(), i);
            values[i] = readInt(in[i], min, max, ctx);
        }
        return;
    }
    if (!in.is_object()) {
        failExpected(fmt::format("an array of {} integers or an object", values.size()), in, ctx);
    }
    checkGroupKeys(in, keys, values.size(), ctx);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const Json* member = find(in, keys[i])) {
            JsonPath::Scope scope(ctx.path(), keys[i]);
            values[i] = readInt(*member, min, max, ctx);
        }
    }
}

void JsonIo::writeCurve(Json& out, const math::Curve& curve) {
    out = Json::array();
    for (const math::CurveKey& key : curve.keys()) {
        // The element from append() is filled at once, before the next append can move it.
        writeFloats(append(out), std::array{key.time, key.value, key.inTangent, key.outTangent});
    }
}

// Keys are gathered in a local vector and assigned at the end, so a failure part way leaves the
// caller's curve as it was.
void JsonIo::readCurve(const Json& in, math::Curve& curve, DeserializationContext& ctx) {
    static constexpr std::array<const char*, 4> kKeyFields{"time", "value", "inTangent",
                                                           "outTangent"};
    const Json* keys = &in;
    // Optional because only the object form adds a "keys" step to the path. Declared outside the
    // `if` so that it stays pushed while the keys are read, giving a path ending like ".keys[2]".
    std::optional<JsonPath::Scope> keysScope;
    if (in.is_object()) {
        keys = find(in, "keys");
        // Tested before the unknown-key check, so an object with a misspelt "keys" is reported as
        // lacking it, even in contexts that tolerate unknown keys.
        if (keys == nullptr) {
            ctx.fail("a curve object needs \"keys\"");
        }
        static constexpr std::array<std::string_view, 1> kCurveKeys{"keys"};
        checkKeys(in, kCurveKeys, "curve key", ctx);
        // Pushed after checkKeys(), whose failures belong to the curve object itself.
        keysScope.emplace(ctx.path(), "keys");
    }
    const std::size_t count = arraySize(*keys, ctx);
    std::vector<math::CurveKey> result;
    result.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        JsonPath::Scope scope(ctx.path(), i);
        // Zeros stand in for absent tangents: [0.5, 2] becomes time 0.5, value 2 and both tangents
        // 0.
        std::array<float, 4> f{0, 0, 0, 0};
        const Json& key = (*keys)[i];
        // readFloats() would silently leave a missing time or value at 0 in the object form; the
        // array form is covered by its minimum of 2.
        if (key.is_object() && (!key.contains("time") || !key.contains("value"))) {
            ctx.fail("a curve key needs \"time\" and \"value\"");
        }
        readFloats(key, f, kKeyFields, 2, ctx);
        result.push_back(math::CurveKey{f[0], f[1], f[2], f[3]});
    }
    curve = math::Curve(std::span<const math::CurveKey>(result));
}

// The fallback to a number keeps values without an enumerator, and readEnum() accepts that number
// back.
void JsonIo::writeEnum(Json& out, std::int64_t value, const TypeInfo& type) {
    if (const std::string* name = type.enumeratorName(value)) {
        out = *name;
    } else {
        out = value;
    }
}

std::int64_t JsonIo::readEnum(const Json& in, const TypeInfo& type, DeserializationContext& ctx) {
    if (in.is_string()) {
        const auto& name = in.get_ref<const std::string&>();
        if (auto value = type.enumeratorValue(name)) {
            return *value;
        }
        // An unknown name is answered with the full list of valid ones, joined by commas.
        std::string known;
        for (const auto& e : type.enumerators()) {
            known += known.empty() ? "" : ", ";
            known += e.name;
        }
        ctx.fail(fmt::format("\"{}\" is not an enumerator of {} (one of: {})", name, type.name(),
                             known));
    }
    if (!in.is_number()) {
        failExpected(fmt::format("an enumerator of {} (name or number)", type.name()), in, ctx);
    }
    // A number is not compared with the enumerators, so one without a name is returned as it is.
    return readInt(in, std::numeric_limits<std::int64_t>::min(),
                   std::numeric_limits<std::int64_t>::max(), ctx);
}

void JsonIo::writeRef(Json& out, object::ObjectId id, const TypeInfo& expected,
                      SerializationContext& ctx) {
    out = ctx.writeRef(id, expected);
}

object::ObjectId JsonIo::readRef(const Json& in, const TypeInfo& expected,
                                 DeserializationContext& ctx) {
    return ctx.readRef(in, expected);
}

// `type` matters only for object references; an enum is written with the type the value itself
// carries. The kind is not stored in the JSON, so the reader must be told it.
void JsonIo::writeValue(Json& out, const Value& value, const TypeInfo* type,
                        SerializationContext& ctx) {
    switch (value.kind()) {
    case ValueKind::None:
        out = nullptr;
        return;
    case ValueKind::Bool:
        out = value.asBool();
        return;
    // Both integer kinds are written as 64-bit; readValue() applies the 32-bit limits again for
    // Int.
    case ValueKind::Int:
    case ValueKind::Int64:
        out = value.asInt64();
        return;
    case ValueKind::Float:
        setFloat(out, value.asFloat());
        return;
    case ValueKind::Double:
        setDouble(out, value.asDouble());
        return;
    case ValueKind::String:
        out = value.asString();
        return;
    case ValueKind::Vector2: {
        const auto v = value.asVector2();
        writeFloats(out, std::array{v.x, v.y});
        return;
    }
    case ValueKind::Vector3: {
        const auto v = value.asVector3();
        writeFloats(out, std::array{v.x, v.y, v.z});
        return;
    }
    case ValueKind::Vector4: {
        const auto v = value.asVector4();
        writeFloats(out, std::array{v.x, v.y, v.z, v.w});
        return;
    }
    case ValueKind::Quaternion: {
        const auto v = value.asQuaternion();
        writeFloats(out, std::array{v.x, v.y, v.z, v.w});
        return;
    }
    case ValueKind::Color: {
        const auto v = value.asColor();
        writeFloats(out, std::array{v.r, v.g, v.b, v.a});
        return;
    }
    case ValueKind::Object:
        out = ctx.writeRef(value.asObject(), type ? *type : TypeRegistry::objectType());
        return;
    case ValueKind::Enum:
        writeEnum(out, value.asEnum(*value.enumType()), *value.enumType());
        return;
    }
}

// The caller supplies `kind`, as the JSON alone cannot tell a Vector4 from a Quaternion or a
// Color: each is an array of four numbers.
Value JsonIo::readValue(const Json& in, ValueKind kind, const TypeInfo* type,
                        DeserializationContext& ctx) {
    static constexpr std::array<const char*, 4> kXyzw{"x", "y", "z", "w"};
    static constexpr std::array<const char*, 4> kRgba{"r", "g", "b", "a"};
    switch (kind) {
    case ValueKind::None:
        // The JSON is not looked at for this kind, so whatever it holds is accepted.
        return {};
    case ValueKind::Bool:
        return readBool(in, ctx);
    case ValueKind::Int:
        // readInt() has already enforced the 32-bit range, so the narrowing cast loses nothing.
        return static_cast<std::int32_t>(readInt(in, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max(), ctx));
    case ValueKind::Int64:
        return readInt(in, std::numeric_limits<std::int64_t>::min(),
                       std::numeric_limits<std::int64_t>::max(), ctx);
    case ValueKind::Float:
        return readFloat(in, ctx);
    case ValueKind::Double:
        return readDouble(in, ctx);
    case ValueKind::String:
        return readString(in, ctx);
    case ValueKind::Vector2: {
        // An object that omits a component leaves it at this zero, while an array must give both
        // numbers. The larger vectors work the same way.
        std::array<float, 2> f{};
        readFloats(in, f, kXyzw, 2, ctx);
        return math::Vector2(f[0], f[1]);
    }
    case ValueKind::Vector3: {
        std::array<float, 3> f{};
        readFloats(in, f, kXyzw, 3, ctx);
        return math::Vector3(f[0], f[1], f[2]);
    }
    case ValueKind::Vector4: {
        std::array<float, 4> f{};
        readFloats(in, f, kXyzw, 4, ctx);
        return math::Vector4(f[0], f[1], f[2], f[3]);
    }
    case ValueKind::Quaternion: {
        // Presets the identity rotation, so an object naming only some components keeps w at 1
        // unless it sets it.
        std::array<float, 4> f{0, 0, 0, 1};
        readFloats(in, f, kXyzw, 4, ctx);
        return math::Quaternion(f[0], f[1], f[2], f[3]);
    }
    case ValueKind::Color: {
        if (in.is_string()) {
            try {
                return Value::parse(in.get_ref<const std::string&>(), ValueKind::Color);
            } catch (const std::exception&) {
                // Replaces the parser's exception with a failure carrying the JSON path and the
                // accepted forms. It does not return, so a string never reaches the number reading
                // below.
                ctx.fail(fmt::format("expected a color (\"#RRGGBB\" or \"#RRGGBBAA\"), got \"{}\"",
                                     in.get_ref<const std::string&>()));
            }
        }
        // Alpha is preset to 1 and three numbers are enough: [1, 0.5, 0] reads as an opaque color.
        std::array<float, 4> f{0, 0, 0, 1};
        readFloats(in, f, kRgba, 3, ctx);
        return math::Color(f[0], f[1], f[2], f[3]);
    }
    case ValueKind::Object:
        return ctx.readRef(in, type ? *type : TypeRegistry::objectType());
    case ValueKind::Enum:
        // Unlike an object reference, which falls back to the general object type, an enum has no
        // default type to look its names up in.
        if (type == nullptr) {
            ctx.fail("an enum value needs its enum type");
        }
        return Value::enumeration(readEnum(in, *type, ctx), *type);
    }
    // Reached only when `kind` matches none of the cases; the result is the same as for None.
    return {};
}

} // namespace engine::reflect
