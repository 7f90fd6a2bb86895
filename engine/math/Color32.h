/*
 * Holds a colour in four bytes and packs it into one integer with red in the highest byte. The
 * default is opaque black.
 */
#pragma once

#include <cstdint>

namespace engine::math {

// 8-bit-per-channel RGBA colour, as stored in textures and vertex data.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                      std::uint8_t alpha = 255)
        : r(red), g(green), b(blue), a(alpha) {}

    // 0xRRGGBBAA.
    constexpr std::uint32_t toRgba() const {
        // Each channel is widened before shifting, since a plain uint8_t would be promoted to
        // signed int. Channels 0x12, 0x34, 0x56, 0x78 give 0x12345678.
        return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) |
               std::uint32_t{a};
    }
    static constexpr Color32 fromRgba(std::uint32_t rgba) {
        // The casts keep only the low 8 bits of each shifted value: 0x12345678 >> 16 is 0x1234,
        // which leaves 0x34.
        return {static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
    }

    constexpr bool operator==(const Color32&) const = default;
};

} // namespace engine::math
