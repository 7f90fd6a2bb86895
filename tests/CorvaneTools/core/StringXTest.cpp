/*
 * Checks StringX number formatting through tables of inputs and expected strings: short forms with
 * magnitude suffixes for int, float and double, and plain integers with grouped thousands. Each
 * failed row prints its input value, so a broken case can be found without a debugger.
 */
#include "CorvaneTools/core/Extensions/StringX.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using CorvaneTools::Core::Extensions::StringX;

// One table row. T selects the ToStringFormated call under test, so a float row is not silently
// tested as a double.
template <class T>
struct FormatCase {
    T value;
    const char* expected;
};

TEST(StringXTest, FormatsIntegers) {
    // Scaled values are cut, not rounded: 12345 is 12.345K and gives "12.34K", and 999999 stays
    // "999.99K". Decimals vanish when both are zero (1000 gives "1K"), but otherwise both are
    // kept, as in "1.10K".
    const FormatCase<int> cases[] = {
        {0, "0"},           {1, "1"},         {999, "999"},          {1000, "1K"},
        {1050, "1.05K"},    {1100, "1.10K"},  {12345, "12.34K"},     {999999, "999.99K"},
        {1234567, "1.23M"}, {100000, "100K"}, {2147483647, "2.14B"}, {123456789, "123.45M"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringX::ToStringFormated(c.value), c.expected) << c.value;
    }
}

// Small values show a comma before their decimals; rounding to two decimals goes half away
// from zero on the value's 7 (float) or 15 (double) significant digits.
TEST(StringXTest, FormatsFloats) {
    // Rounding to two decimals comes before scaling: 999.999f becomes 1000 and prints "1K", while
    // 999999.0f has nothing to round and is then cut to "999.99K". The float nearest 1.005 lies
    // slightly below it, yet seven digits read 1.005000, so it rounds up to "1,01".
    const FormatCase<float> cases[] = {
        {0.0f, "0"},        {0.25f, "0,25"},  {0.5f, "0,5"},          {2.5f, "2,5"},
        {1.1f, "1,1"},      {0.125f, "0,13"}, {1.005f, "1,01"},       {12.345f, "12,35"},
        {0.001f, "0"},      {0.005f, "0,01"}, {999.0f, "999"},        {1000.0f, "1K"},
        {1234.5f, "1.23K"}, {999.999f, "1K"}, {999999.0f, "999.99K"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringX::ToStringFormated(c.value), c.expected) << c.value;
    }
}

TEST(StringXTest, FormatsDoublesUpToLongSuffixes) {
    // Beyond Q (1e15) the suffixes start over in front of it: 1e18 is "1KQ", 2.5e21 is "2.50MQ",
    // 1e30 is "1QQ" and 1e33 is "1KQQ".
    const FormatCase<double> cases[] = {
        {0.0, "0"},
        {0.5, "0,5"},
        {2.675, "2,68"},
        {999999.999, "1M"},
        {123456789.123, "123.45M"},
        {1e9, "1B"},
        {1e12, "1T"},
        {1e15, "1Q"},
        {1e18, "1KQ"},
        {2.5e21, "2.50MQ"},
        {1e30, "1QQ"},
        {1e33, "1KQQ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringX::ToStringFormated(c.value), c.expected) << c.value;
    }
}

TEST(StringXTest, SeparatesThousands) {
    struct Case {
        int value;
        const char* separator;
        const char* expected;
    };
    const Case cases[] = {
        {0, " ", "0"},
        {12, " ", "12"},
        {100, " ", "100"},
        {1000, " ", "1 000"},
        {123456, " ", "123 456"},
        {1234567, " ", "1 234 567"},
        {-1234, " ", "-1 234"},
        {1234567, ",", "1,234,567"},
        {123456, ",", "123,456"},
        // Only a leading space or comma is dropped.
        {123456, ".", ".123.456"},
        {1234, "'", "1'234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringX::SeparateThousands(c.value, c.separator), c.expected)
            << c.value << " with '" << c.separator << "'";
    }
    // Without a second argument the separator is a space.
    EXPECT_EQ(StringX::SeparateThousands(1000), "1 000");
}

} // namespace
