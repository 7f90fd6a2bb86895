/*
 * Converts dynamically typed values between kinds and to and from console text. The as readers
 * either return the stored alternative or apply a permitted conversion, and end in a
 * ReflectionError otherwise; the integer readers share integerOrFail, and convertTo picks a reader
 * by target kind and wraps its result in a new Value. Text goes out through toString and comes in
 * through parse, which trims it and hands numbers, lists and hex colours to the helpers in the
 * unnamed namespace. canConvert answers from kinds alone, so its table has to be kept in step with
 * the readers by hand.
 */
#include "engine/reflect/Value.h"

#include "engine/object/TextCompare.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/TypeInfo.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace engine::reflect {

namespace {

using engine::object::equalsIgnoreCase;
using engine::object::trimSpaces;

// to_chars without a precision writes the shortest digits that read back to the same value of the
// type passed. Hence the cast for single: 0.1f prints as 0.1, where the same value widened to
// double would print 0.10000000149011612. The text has no terminator, so the string is cut at
// result.ptr.
std::string floatText(double value, bool single) {
    std::array<char, 64> buffer{};
    const auto result = single ? std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                               static_cast<float>(value))
                               : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

[[noreturn]] void failParse(std::string_view text, std::string_view what) {
    throw ReflectionError(fmt::format("cannot read \"{}\" as {}", text, what));
}

// True only if the number takes up the whole text: "12abc", an empty text and a value too large
// for N all give false. After false, out may still have been written, as with the 12 here.
template <class N>
bool parseNumber(std::string_view text, N& out) {
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Splits "(1, 2, 3)", "1 2 3" or "[1,2,3]" into at most four floats; returns how many.
std::size_t parseFloats(std::string_view text, std::array<float, 4>& out) {
    text = trimSpaces(text);
    if (text.size() >= 2 && ((text.front() == '(' && text.back() == ')') ||
                             (text.front() == '[' && text.back() == ']'))) {
        text = text.substr(1, text.size() - 2);
    }
    std::size_t count = 0;
    while (true) {
        // A run of commas and spaces counts as one separator, so "1,,2" holds two numbers.
        while (!text.empty() &&
               (std::isspace(static_cast<unsigned char>(text.front())) || text.front() == ',')) {
            text.remove_prefix(1);
        }
        if (text.empty()) {
            return count;
        }
        std::size_t length = 0;
        while (length < text.size() && text[length] != ',' &&
               !std::isspace(static_cast<unsigned char>(text[length]))) {
            ++length;
        }
        if (count == out.size() || !parseNumber(text.substr(0, length), out[count])) {
            // A malformed number and a fifth number both return 5, a count that fits no kind, so
            // the caller need only compare counts.
            return out.size() + 1;
        }
        ++count;
        text.remove_prefix(length);
    }
}

// Two hex digits fill one channel: "#FF8000" has size 7, so i runs over 0, 1 and 2 and gives 1,
// 128/255 and 0, while alpha keeps its preset 1. Size 9 adds i = 3 for alpha. out is written only
// on success.
bool parseHexColor(std::string_view text, math::Color& out) {
    if (text.empty() || text.front() != '#' || (text.size() != 7 && text.size() != 9)) {
        return false;
    }
    std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned byte = 0;
        const char* first = text.data() + 1 + i * 2;
        const auto result = std::from_chars(first, first + 2, byte, 16);
        if (result.ec != std::errc() || result.ptr != first + 2) {
            return false;
        }
        channels[i] = static_cast<float>(byte) / 255.0f;
    }
    out = math::Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

std::string floatsText(std::initializer_list<float> values) {
    std::string out = "(";
    bool first = true;
    for (float v : values) {
        if (!first) {
            out += ", ";
        }
        first = false;
        out += floatText(v, true);
    }
    out += ')';
    return out;
}

} // namespace

const TypeInfo* Value::enumType() const {
    const auto* e = std::get_if<EnumValue>(&data_);
    return e ? e->type : nullptr;
}

// Strings are shown in quotes, a none value by its kind name alone and the other kinds by kind
// name and text. It never returns, which is why readers can end with this call and no return
// statement.
void Value::failConversion(ValueKind to) const {
    std::string got(kindName());
    if (kind() != ValueKind::None && kind() != ValueKind::String) {
        got += ' ';
        got += toString();
    } else if (kind() == ValueKind::String) {
        got = fmt::format("string \"{}\"", asString());
    }
    throw ReflectionError(fmt::format("expected {}, got {}", valueKindName(to), got));
}

// Common path of asInt and asInt64. Bool, string and the remaining kinds fall to the default and
// throw. The bounds are tested last, on the 64-bit result, so 3000000000 held as Int64 is refused
// for Int rather than wrapped.
std::int64_t Value::integerOrFail(ValueKind to, std::int64_t min, std::int64_t max) const {
    std::int64_t result = 0;
    switch (kind()) {
    case ValueKind::Int:
        result = std::get<std::int32_t>(data_);
        break;
    case ValueKind::Int64:
        result = std::get<std::int64_t>(data_);
        break;
    case ValueKind::Enum:
        result = std::get<EnumValue>(data_).value;
        break;
    case ValueKind::Float:
    case ValueKind::Double: {
        // 2.0 passes and 2.5 fails the trunc test. NaN fails it too, since it differs from itself,
        // while infinity passes it and is caught by the range test. Both tests must come before
        // the cast, which is undefined for a double that does not fit.
        const double d =
            kind() == ValueKind::Float ? std::get<float>(data_) : std::get<double>(data_);
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (std::trunc(d) != d || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) {
            failConversion(to);
        }
        result = static_cast<std::int64_t>(d);
        break;
    }
    default:
        failConversion(to);
    }
    if (result < min || result > max) {
        throw ReflectionError(fmt::format("{} is out of range for {}", result, valueKindName(to)));
    }
    return result;
}

bool Value::asBool() const {
    if (const bool* b = std::get_if<bool>(&data_)) {
        return *b;
    }
    failConversion(ValueKind::Bool);
}

std::int32_t Value::asInt() const {
    return static_cast<std::int32_t>(integerOrFail(ValueKind::Int,
                                                   std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

std::int64_t Value::asInt64() const {
    return integerOrFail(ValueKind::Int64, std::numeric_limits<std::int64_t>::min(),
                         std::numeric_limits<std::int64_t>::max());
}

// An enum is refused here although the integer readers take it. An Int64 beyond 2^53 may be
// rounded: 9007199254740993 comes back as 9007199254740992.
double Value::asDouble() const {
    switch (kind()) {
    case ValueKind::Int:
        return std::get<std::int32_t>(data_);
    case ValueKind::Int64:
        return static_cast<double>(std::get<std::int64_t>(data_));
    case ValueKind::Float:
        return std::get<float>(data_);
    case ValueKind::Double:
        return std::get<double>(data_);
    default:
        failConversion(ValueKind::Double);
    }
}

float Value::asFloat() const {
    if (kind() == ValueKind::Float) {
        return std::get<float>(data_);
    }
    // Checked here so that the error names float; asDouble would name double.
    if (!isNumericKind(kind())) {
        failConversion(ValueKind::Float);
    }
    return static_cast<float>(asDouble());
}

// Returns a reference into this Value, so it must not be used after the Value is destroyed or
// assigned to.
const std::string& Value::asString() const {
    if (const auto* s = std::get_if<std::string>(&data_)) {
        return *s;
    }
    failConversion(ValueKind::String);
}

#define CLIMB_VALUE_READER(Type, Kind)                                                             \
    math::Type Value::as##Type() const {                                                           \
        if (const auto* v = std::get_if<math::Type>(&data_)) {                                     \
            return *v;                                                                             \
        }                                                                                          \
        failConversion(ValueKind::Kind);                                                           \
    }
CLIMB_VALUE_READER(Vector2, Vector2)
CLIMB_VALUE_READER(Vector3, Vector3)
CLIMB_VALUE_READER(Vector4, Vector4)
CLIMB_VALUE_READER(Quaternion, Quaternion)
CLIMB_VALUE_READER(Color, Color)
#undef CLIMB_VALUE_READER

object::ObjectId Value::asObject() const {
    if (const auto* o = std::get_if<ObjectValue>(&data_)) {
        return o->id;
    }
    if (isNone()) {
        return {};
    }
    failConversion(ValueKind::Object);
}

std::int64_t Value::asEnum(const TypeInfo& type) const {
    if (const auto* e = std::get_if<EnumValue>(&data_)) {
        // Types are compared by address, so an enumerator of another enum is refused even when the
        // number fits.
        if (e->type != &type) {
            throw ReflectionError(fmt::format("expected an enumerator of {}, got one of {}",
                                              type.name(), e->type->name()));
        }
        return e->value;
    }
    // The number is not checked against the enumerators of type. Floats are refused here, even
    // whole ones that asInt64 would take.
    if (kind() == ValueKind::Int || kind() == ValueKind::Int64) {
        return asInt64();
    }
    throw ReflectionError(fmt::format("expected an enumerator of {}, got {}", type.name(),
                                      kind() == ValueKind::String ? "string \"" + asString() + "\""
                                                                  : std::string(kindName())));
}

Value Value::convertTo(ValueKind target, const TypeInfo* type) const {
    switch (target) {
    case ValueKind::None:
        return {};
    case ValueKind::Bool:
        return asBool();
    case ValueKind::Int:
        return asInt();
    case ValueKind::Int64:
        return asInt64();
    case ValueKind::Float:
        return asFloat();
    case ValueKind::Double:
        return asDouble();
    case ValueKind::String:
        return asString();
    case ValueKind::Vector2:
        return asVector2();
    case ValueKind::Vector3:
        return asVector3();
    case ValueKind::Vector4:
        return asVector4();
    case ValueKind::Quaternion:
        return asQuaternion();
    case ValueKind::Color:
        return asColor();
    case ValueKind::Object:
        return asObject();
    case ValueKind::Enum:
        // An integer carries no enum type, so the caller has to supply one.
        if (type == nullptr) {
            throw ReflectionError("conversion to enum needs the enum type");
        }
        return enumeration(asEnum(*type), *type);
    }
    failConversion(target);
}

// Conversions that hinge on the value, such as Double to Int or Int64 to Int, are false here
// although convertTo may succeed: 2.0 converts to Int, 2.5 does not. For two enums the answer is
// true without comparing their types; asEnum does that later.
bool Value::canConvert(ValueKind from, ValueKind to) {
    if (from == to) {
        return true;
    }
    switch (to) {
    case ValueKind::Int64:
        return from == ValueKind::Int || from == ValueKind::Enum;
    case ValueKind::Int:
        return from == ValueKind::Enum;
    case ValueKind::Float:
    case ValueKind::Double:
        return isNumericKind(from);
    case ValueKind::Enum:
        return from == ValueKind::Int || from == ValueKind::Int64;
    case ValueKind::Object:
        return from == ValueKind::None;
    default:
        return false;
    }
}

std::string Value::toString() const {
    switch (kind()) {
    case ValueKind::None:
        return "none";
    case ValueKind::Bool:
        return std::get<bool>(data_) ? "true" : "false";
    case ValueKind::Int:
        return std::to_string(std::get<std::int32_t>(data_));
    case ValueKind::Int64:
        return std::to_string(std::get<std::int64_t>(data_));
    case ValueKind::Float:
        return floatText(std::get<float>(data_), true);
    case ValueKind::Double:
        return floatText(std::get<double>(data_), false);
    case ValueKind::String:
        return std::get<std::string>(data_);
    case ValueKind::Vector2: {
        const auto& v = std::get<math::Vector2>(data_);
        return floatsText({v.x, v.y});
    }
    case ValueKind::Vector3: {
        const auto& v = std::get<math::Vector3>(data_);
        return floatsText({v.x, v.y, v.z});
    }
    case ValueKind::Vector4: {
        const auto& v = std::get<math::Vector4>(data_);
        return floatsText({v.x, v.y, v.z, v.w});
    }
    case ValueKind::Quaternion: {
        const auto& v = std::get<math::Quaternion>(data_);
        return floatsText({v.x, v.y, v.z, v.w});
    }
    case ValueKind::Color: {
        const auto& v = std::get<math::Color>(data_);
        return floatsText({v.r, v.g, v.b, v.a});
    }
    case ValueKind::Object: {
        const object::ObjectId id = std::get<ObjectValue>(data_).id;
        return id.isNone() ? "none" : fmt::format("#{}:{}", id.index, id.generation);
    }
    case ValueKind::Enum: {
        const auto& e = std::get<EnumValue>(data_);
        // A number without an enumerator is printed as digits, which parse also accepts.
        if (const std::string* name = e.type ? e.type->enumeratorName(e.value) : nullptr) {
            return *name;
        }
        return std::to_string(e.value);
    }
    }
    return {};
}

Value Value::parse(std::string_view rawText, ValueKind kind, const TypeInfo* enumType) {
    // The String case copies rawText and not this trimmed view, so its outer spaces survive.
    const std::string_view text = trimSpaces(rawText);
    switch (kind) {
    case ValueKind::None:
        throw ReflectionError("cannot read text as none");
    case ValueKind::Bool:
        for (std::string_view yes : {"true", "1", "yes", "on"}) {
            if (equalsIgnoreCase(text, yes)) {
                return true;
            }
        }
        for (std::string_view no : {"false", "0", "no", "off"}) {
            if (equalsIgnoreCase(text, no)) {
                return false;
            }
        }
        failParse(text, "bool");
    case ValueKind::Int: {
        std::int32_t v = 0;
        // Read straight into 32 bits, so 3000000000 fails as out of range, and 2.5 fails because
        // the point is left over.
        if (!parseNumber(text, v)) {
            failParse(text, "int");
        }
        return v;
    }
    case ValueKind::Int64: {
        std::int64_t v = 0;
        if (!parseNumber(text, v)) {
            failParse(text, "int64");
        }
        return v;
    }
    case ValueKind::Float: {
        float v = 0;
        if (!parseNumber(text, v)) {
            failParse(text, "float");
        }
        return v;
    }
    case ValueKind::Double: {
        double v = 0;
        if (!parseNumber(text, v)) {
            failParse(text, "double");
        }
        return v;
    }
    case ValueKind::String:
        return std::string(rawText);
    case ValueKind::Vector2:
    case ValueKind::Vector3:
    case ValueKind::Vector4:
    case ValueKind::Quaternion:
    case ValueKind::Color: {
        math::Color hex;
        // A bad hex text such as "#12" falls through to parseFloats, which rejects the # and so
        // leads to failParse below.
        if (kind == ValueKind::Color && parseHexColor(text, hex)) {
            return hex;
        }
        std::array<float, 4> f{};
        const std::size_t n = parseFloats(text, f);
        const std::size_t want = kind == ValueKind::Vector2   ? 2
                                 : kind == ValueKind::Vector3 ? 3
                                                              : 4;
        if (kind == ValueKind::Color && n == 3) {
            return math::Color(f[0], f[1], f[2]);
        }
        if (n != want) {
            failParse(text, valueKindName(kind));
        }
        switch (kind) {
        case ValueKind::Vector2:
            return math::Vector2(f[0], f[1]);
        case ValueKind::Vector3:
            return math::Vector3(f[0], f[1], f[2]);
        case ValueKind::Vector4:
            return math::Vector4(f[0], f[1], f[2], f[3]);
        case ValueKind::Quaternion:
            return math::Quaternion(f[0], f[1], f[2], f[3]);
        default:
            return math::Color(f[0], f[1], f[2], f[3]);
        }
    }
    case ValueKind::Object: {
        // Empty text is settled here, which also lets front() below be called without a check.
        if (text.empty() || equalsIgnoreCase(text, "none") || equalsIgnoreCase(text, "null")) {
            return object::ObjectId{};
        }
        const std::size_t colon = text.find(':');
        object::ObjectId id;
        // For "#12:3" colon is 3, so index reads "12" and generation "3". The tests run left to
        // right: with # in front, a found colon is at position 1 or later, which keeps colon - 1
        // from wrapping.
        if (text.front() != '#' || colon == std::string_view::npos ||
            !parseNumber(text.substr(1, colon - 1), id.index) ||
            !parseNumber(text.substr(colon + 1), id.generation)) {
            failParse(text, "object (\"none\" or \"#index:generation\")");
        }
        return id;
    }
    case ValueKind::Enum: {
        if (enumType == nullptr) {
            throw ReflectionError("reading an enum needs the enum type");
        }
        // Names are tried before numbers. A number is taken even if no enumerator has it, as in
        // asEnum.
        if (auto v = enumType->enumeratorValue(text)) {
            return enumeration(*v, *enumType);
        }
        std::int64_t number = 0;
        if (parseNumber(text, number)) {
            return enumeration(number, *enumType);
        }
        throw ReflectionError(
            fmt::format("\"{}\" is not an enumerator of {}", text, enumType->name()));
    }
    }
    failParse(text, valueKindName(kind));
}

// The variants compare the active alternative first and then its content. Enum values need the
// same type pointer as well as the same number, and a float or double NaN is unequal even to
// itself.
bool operator==(const Value& a, const Value& b) {
    return a.data_ == b.data_;
}

} // namespace engine::reflect
