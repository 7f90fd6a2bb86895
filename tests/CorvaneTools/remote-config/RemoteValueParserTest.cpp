/*
 * Checks the three text parsers with tables of inputs and expected results, where an empty
 * optional means the text is refused. After outer whitespace is dropped, the whole text has to
 * match, so trailing characters as in "3f" or "Truee" are refused, not ignored.
 */
#include "CorvaneTools/remote-config/RemoteValueParser.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace CorvaneTools::EasyRemoteConfigs {
namespace {

TEST(RemoteValueParser, Floats) {
    // Commas are dropped before conversion, so "1,234.5e-1" is 1234.5 times 0.1. The two ends of
    // the range differ: 1e40 is above the largest float, about 3.4e38, and is refused, while a
    // value that is too small rounds to zero and keeps its sign. 1e-40 is still representable as a
    // subnormal float and must not become zero.
    const struct {
        const char* text;
        std::optional<float> expected;
    } cases[] = {
        {"1,234.5e-1", 123.45f}, // thousands separator, decimal point and exponent together
        {"1,234.5", 1234.5f},
        {"1,000,000", 1e6f},
        {"12,34", 1234.0f}, // separators are not checked for grouping
        {"2.5", 2.5f},
        {"  -2.5\t", -2.5f},
        {"+.5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"1E+3", 1000.0f},
        {"2.5e-2", 0.025f},
        {"0", 0.0f},
        {"-0", -0.0f},
        {"Infinity", std::numeric_limits<float>::infinity()},
        {"-infinity", -std::numeric_limits<float>::infinity()},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"fast", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {",5", std::nullopt},    // a separator must follow a digit
        {"1.5,3", std::nullopt}, // no separators after the decimal point
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 000", std::nullopt},
        {"0x10", std::nullopt},
        {"1e40", std::nullopt}, // beyond the float range
        {"1e-50", 0.0f},        // too small for a float: the nearest one
        {"-1e-50", -0.0f},
        {"1e-400", 0.0f}, // too small for a double as well
        {"1e-40", static_cast<float>(1e-40)},
        {"--1", std::nullopt},
        {"3f", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<float> parsed = RemoteValueParser::parseFloat(c.text);
        // Fatal, so that the expected value is only dereferenced when both sides hold one.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected) << '"' << c.text << '"';
            // 0.0f and -0.0f compare equal, so the sign needs its own check for "-0" and "-1e-50".
            EXPECT_EQ(std::signbit(*parsed), std::signbit(*c.expected)) << '"' << c.text << '"';
        }
    }
    // NaN is unequal to itself, so it cannot go through the comparison in the table.
    const auto nan = RemoteValueParser::parseFloat("NaN");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
}

TEST(RemoteValueParser, Integers) {
    // Stricter than the float parser: no separators, exponent or decimal point, even where the
    // value would be whole, as in "3.0" or "1e3". Leading zeros do not mean octal. The limits are
    // tested on both sides, with 2147483647 accepted and 2147483648 refused.
    const struct {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {" 12 ", 12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"3.0", std::nullopt},
        {"1,000", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"ten", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RemoteValueParser::parseInt(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(RemoteValueParser, Booleans) {
    // Letter case and outer spaces do not matter, but digits and other words are refused.
    const struct {
        const char* text;
        std::optional<bool> expected;
    } cases[] = {
        {"True", true},        {"False", false},   {"TRUE", true},          {"false", false},
        {"tRuE", true},        {" True ", true},   {"1", std::nullopt},     {"0", std::nullopt},
        {"yes", std::nullopt}, {"", std::nullopt}, {"Truee", std::nullopt},
    };
    for (const auto& c : cases) {
        // Compares optionals, so a refused "0" is told apart from a text read as false.
        EXPECT_EQ(RemoteValueParser::parseBool(c.text), c.expected) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace CorvaneTools::EasyRemoteConfigs
