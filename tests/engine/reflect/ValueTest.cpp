/*
 * Checks how a Value converts between kinds, keeps its enum type, and goes to text and back.
 * Conversion and parsing are driven by tables whose rows pair an input and a target kind with an
 * optional result; an empty result means the call has to throw ReflectionError. The enums are
 * registered for reflection here, and Gear's TypeInfo is handed to each convertTo and parse call
 * in those tables, whatever the row's kind. The last test closes the loop by parsing what toString
 * wrote.
 */
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ReflectionError.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using namespace engine;
using namespace engine::reflect;

namespace {

// Numbering starts at 1, so an enumerator's number differs from its position in the list: 2 is
// High, and mixing up the two would show.
enum class Gear { Low = 1, High = 2 };
CLIMB_REFLECT_EXTERNAL(Gear) {
    type.name("ReflectTest.Value.Gear").enumerator("Low", Gear::Low).enumerator("High", Gear::High);
}
// Serves as the wrong type when a Gear value is read through another enum's TypeInfo.
enum class Other { A };
CLIMB_REFLECT_EXTERNAL(Other) {
    type.name("ReflectTest.Value.Other").enumerator("A", Other::A);
}

struct ConversionCase {
    const char* label;
    Value input;
    ValueKind target;
    std::optional<Value> expected; // nullopt: must throw
    // Looked up as a substring of what(), so a row may give just part of the message, as the 1e19
    // row does. It is read only when expected is empty.
    const char* error = "";
};

TEST(Value, ConvertsByTheDocumentedRules) {
    const TypeInfo& gear = TypeRegistry::get<Gear>();
    // The numeric rows sit on both sides of a limit. 4.0f becomes 4 but 4.5f throws, since a
    // fraction would be lost; -5 fits an int but 5'000'000'000 exceeds 2'147'483'647; 1e19 exceeds
    // the int64 maximum of about 9.22e18.
    const ConversionCase cases[] = {
        {"int to float", Value(3), ValueKind::Float, Value(3.0f)},
        {"int to double", Value(-2), ValueKind::Double, Value(-2.0)},
        {"int to int64", Value(7), ValueKind::Int64, Value(std::int64_t{7})},
        {"whole float to int", Value(4.0f), ValueKind::Int, Value(4)},
        {"fractional float to int", Value(4.5f), ValueKind::Int, {}, "expected int, got float 4.5"},
        {"int64 in range to int", Value(std::int64_t{-5}), ValueKind::Int, Value(-5)},
        {"int64 out of range to int",
         Value(std::int64_t{5'000'000'000}),
         ValueKind::Int,
         {},
         "5000000000 is out of range for int"},
        {"huge double to int64", Value(1e19), ValueKind::Int64, {}, "expected int64"},
        {"double to float", Value(0.5), ValueKind::Float, Value(0.5f)},
        {"enum to int", Value::enumeration(2, gear), ValueKind::Int, Value(2)},
        {"int to enum", Value(1), ValueKind::Enum, Value::enumeration(1, gear)},
        {"string is not a number",
         Value("3"),
         ValueKind::Int,
         {},
         "expected int, got string \"3\""},
        {"number is not a string", Value(3), ValueKind::String, {}, "expected string, got int 3"},
        {"int is not a bool", Value(1), ValueKind::Bool, {}, "expected bool, got int 1"},
        {"bool is not a number", Value(true), ValueKind::Float, {}, "expected float, got bool"},
        {"vectors do not mix",
         Value(math::Vector2(1, 2)),
         ValueKind::Vector3,
         {},
         "expected Vector3, got Vector2 (1, 2)"},
        {"none is a null object", Value(), ValueKind::Object, Value(object::ObjectId{})},
        {"color stays color", Value(math::Color(1, 0, 0, 1)), ValueKind::Color,
         Value(math::Color(1, 0, 0, 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.expected) {
            EXPECT_EQ(c.input.convertTo(c.target, &gear), *c.expected);
        } else {
            // A plain try block is used because the message is checked along with the type. An
            // exception of another type passes this handler and fails the test.
            try {
                c.input.convertTo(c.target, &gear);
                // Reached only when convertTo returned normally; the failure is not fatal, so the
                // remaining rows still run.
                ADD_FAILURE() << "no error";
            } catch (const ReflectionError& error) {
                EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
                    << error.what();
            }
        }
    }
}

TEST(Value, EnumValuesKeepTheirType) {
    const Value gear = Value::enumeration(1, TypeRegistry::get<Gear>());
    EXPECT_EQ(gear.enumType(), &TypeRegistry::get<Gear>());
    EXPECT_EQ(gear.toString(), "Low");
    // A number without an enumerator is accepted and prints as the number itself.
    EXPECT_EQ(Value::enumeration(9, TypeRegistry::get<Gear>()).toString(), "9");
    // The stored type has to match the one asked for; holding a readable number is not enough.
    EXPECT_THROW(gear.asEnum(TypeRegistry::get<Other>()), ReflectionError);
    EXPECT_EQ(gear.as<Gear>(), Gear::Low);
    EXPECT_NE(gear, Value(1)); // same number, different kind
}

struct ParseCase {
    const char* text;
    ValueKind kind;
    std::optional<Value> expected;
};

TEST(Value, ParsesConsoleText) {
    const TypeInfo& gear = TypeRegistry::get<Gear>();
    // Spaces around a bool are ignored, while a string keeps them. 99999999999 overflows int but
    // fits int64. Vectors need the exact number of components, so "1 2" is too short for Vector3
    // and five numbers too many for Vector4. In "#FF000080" the last byte is 0x80, or 128, giving
    // an alpha of 128/255; a color of three numbers gets alpha 1.
    const ParseCase cases[] = {
        {" On ", ValueKind::Bool, Value(true)},
        {"0", ValueKind::Bool, Value(false)},
        {"maybe", ValueKind::Bool, {}},
        {"-12", ValueKind::Int, Value(-12)},
        {"+12", ValueKind::Int, Value(12)},
        {"1.5", ValueKind::Int, {}},
        {"99999999999", ValueKind::Int, {}},
        {"99999999999", ValueKind::Int64, Value(std::int64_t{99999999999})},
        {"2.5", ValueKind::Float, Value(2.5f)},
        {"1e3", ValueKind::Double, Value(1000.0)},
        {"2.5x", ValueKind::Float, {}},
        {"  keep spaces ", ValueKind::String, Value("  keep spaces ")},
        {"(1, 2)", ValueKind::Vector2, Value(math::Vector2(1, 2))},
        {"1 2 3", ValueKind::Vector3, Value(math::Vector3(1, 2, 3))},
        {"[1,2,3]", ValueKind::Vector3, Value(math::Vector3(1, 2, 3))},
        {"1 2", ValueKind::Vector3, {}},
        {"1 2 3 4 5", ValueKind::Vector4, {}},
        {"0 0 0 1", ValueKind::Quaternion, Value(math::Quaternion(0, 0, 0, 1))},
        {"#FF000080", ValueKind::Color, Value(math::Color(1, 0, 0, 128.0f / 255.0f))},
        {"0.5 0.5 0.5", ValueKind::Color, Value(math::Color(0.5f, 0.5f, 0.5f, 1))},
        {"#GG0000", ValueKind::Color, {}},
        {"High", ValueKind::Enum, Value::enumeration(2, gear)},
        {"1", ValueKind::Enum, Value::enumeration(1, gear)},
        {"Medium", ValueKind::Enum, {}},
        {"none", ValueKind::Object, Value(object::ObjectId{})},
        {"#3:7", ValueKind::Object, Value(object::ObjectId{3, 7})},
        {"player", ValueKind::Object, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.expected) {
            EXPECT_EQ(Value::parse(c.text, c.kind, &gear), *c.expected);
        } else {
            EXPECT_THROW(Value::parse(c.text, c.kind, &gear), ReflectionError);
        }
    }
}

TEST(Value, ToStringReadsBackThroughParse) {
    // 1 << 40 is beyond int, and 0.1f and 1.0 / 3.0 have no exact binary form, so their text must
    // carry enough digits to give back the identical value.
    const Value values[] = {Value(true),
                            Value(-3),
                            Value(std::int64_t{1} << 40),
                            Value(0.1f),
                            Value(1.0 / 3.0),
                            Value(math::Vector3(1.5f, -2, 0.25f)),
                            Value(math::Color(0.2f, 0.4f, 0.6f, 0.8f)),
                            Value(object::ObjectId{12, 3}),
                            Value::enumeration(2, TypeRegistry::get<Gear>())};
    for (const Value& value : values) {
        SCOPED_TRACE(value.toString());
        // Kind and enum type come from the original, because text alone is ambiguous: "-3" could
        // be read as an int, a float or a string.
        EXPECT_EQ(Value::parse(value.toString(), value.kind(), value.enumType()), value);
    }
    EXPECT_EQ(Value(0.1f).toString(), "0.1");
    EXPECT_EQ(Value(math::Vector2(1, 2)).toString(), "(1, 2)");
}

} // namespace
