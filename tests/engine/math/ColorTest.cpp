/*
 * Pins down Color's constants, arithmetic, interpolation and its conversions to Color32 and hex
 * text. Arithmetic may leave the range 0 to 1, and conversion to bytes is where channels are
 * clamped. The hex table compares parsed colours as Color32, so its expectations are exact byte
 * values.
 */
#include "engine/math/Color.h"

#include "tests/engine/math/MathTestPrinters.h"

#include <gtest/gtest.h>

namespace engine::math {
namespace {

TEST(Color, Constants) {
    EXPECT_EQ(Color::white, Color(1, 1, 1, 1));
    EXPECT_EQ(Color::black, Color(0, 0, 0, 1));
    EXPECT_EQ(Color::clear, Color(0, 0, 0, 0));
    // Two opaque colours add up to alpha 2; subtracting black, whose only non-zero channel is
    // alpha, brings it back to 1.
    EXPECT_EQ(Color::yellow, Color::red + Color::green - Color::black);
    EXPECT_EQ(Color::cyan.withAlpha(1), Color(0, 1, 1));
    EXPECT_EQ(Color::magenta, Color(1, 0, 1, 1));
    EXPECT_EQ(Color::gray, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color(), Color::black);
}

TEST(Color, Operators) {
    // The channels are binary fractions, so the sums and products below are exact in float.
    const Color a{0.5f, 0.25f, 1.0f, 1.0f};
    EXPECT_EQ(a * Color::gray, Color(0.25f, 0.125f, 0.5f, 1.0f));
    EXPECT_EQ(a * 2.0f, Color(1, 0.5f, 2, 2)); // not clamped
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a + a - a, a);
    // Scalar operators scale alpha along with the other channels.
    EXPECT_EQ(a / 2.0f, Color(0.25f, 0.125f, 0.5f, 0.5f));
    EXPECT_EQ(a.withAlpha(0.1f), Color(0.5f, 0.25f, 1.0f, 0.1f));
}

TEST(Color, Lerp) {
    EXPECT_EQ(Color::lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::lerp(Color::black, Color::white, 3.0f), Color::white);
    EXPECT_EQ(Color::lerp(Color::black, Color::white, -3.0f), Color::black);
    // From 0 to 1 with t = 2 gives 0 + 1 * 2 = 2, in red and in alpha.
    EXPECT_EQ(Color::lerpUnclamped(Color::clear, Color::red, 2.0f), Color(2, 0, 0, 2));
}

TEST(Color, Color32ConversionRoundsAndClamps) {
    // 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(Color(1, 0, 0.5f, 1).toColor32(), Color32(255, 0, 128, 255));
    EXPECT_EQ(Color(2, -1, 0.2f, 0).toColor32(), Color32(255, 0, 51, 0));
    // Each byte value must survive the trip through float unchanged.
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        const Color32 c{byte, byte, byte, byte};
        ASSERT_EQ(Color(c).toColor32(), c) << v;
    }
    // Red sits in the highest byte and alpha in the lowest.
    EXPECT_EQ(Color32::fromRgba(0x11223344u), Color32(0x11, 0x22, 0x33, 0x44));
    EXPECT_EQ(Color32(0x11, 0x22, 0x33, 0x44).toRgba(), 0x11223344u);
}

TEST(Color, ParsesHex) {
    struct Case {
        const char* text;
        std::optional<Color32> expected;
    };
    // The # is optional, a missing alpha becomes 255, and short forms double each digit, so F80
    // reads as FF 88 00. "#12 456" has a valid length of six and fails because of the space.
    const Case cases[] = {
        {"#FF0000", Color32(255, 0, 0, 255)},
        {"#00ff0080", Color32(0, 255, 0, 128)},
        {"#aBcDeF", Color32(0xAB, 0xCD, 0xEF, 255)},
        {"123456", Color32(0x12, 0x34, 0x56, 255)},
        {"#F80", Color32(0xFF, 0x88, 0x00, 255)},
        {"#f808", Color32(0xFF, 0x88, 0x00, 0x88)},
        {"#12", std::nullopt},
        {"#12345", std::nullopt},
        {"#1234567", std::nullopt},
        {"#123456789", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#12 456", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Color> parsed = Color::fromHex(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->toColor32(), *c.expected) << c.text;
        }
    }
    EXPECT_EQ(Color::fromHex("#FF0000"), Color::red);
}

TEST(Color, HexRoundTrip) {
    EXPECT_EQ(Color(Color32(0x12, 0xAB, 0x00, 0xFF)).toHex(), "#12AB00FF");
    EXPECT_EQ(Color::fromHex(Color::magenta.toHex()), Color::magenta);
}

} // namespace
} // namespace engine::math
