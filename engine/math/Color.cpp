/*
 * Converts Color to and from 8-bit channels and hex text. toHex goes through toColor32, so values
 * outside [0, 1] are clamped and fine differences are lost, while fromHex builds a Color32 first
 * and widens it.
 */
#include "engine/math/Color.h"

#include <cstdint>

namespace engine::math {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Clamping first keeps the product within 0 to 255, so the cast can't wrap. A channel of 0.5 gives
// 127.5, which rounds to the even 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(roundToInt(clamp01(channel) * 255.0f));
}

} // namespace

Color32 Color::toColor32() const {
    return {toByte(r), toByte(g), toByte(b), toByte(a)};
}

std::optional<Color> Color::fromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
    }
    // Short forms (#RGB, #RGBA) repeat each digit: F -> FF.
    const bool shortForm = text.size() == 3 || text.size() == 4;
    if (!shortForm && text.size() != 6 && text.size() != 8) {
        return std::nullopt;
    }
    const std::size_t width = shortForm ? 1 : 2;
    // Alpha starts opaque and stays so for the 3 and 6 digit forms.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += width) {
        const int high = hexDigit(text[i]);
        // In the short form width is 1, so low reads the same character as high: F gives 15 * 16 +
        // 15 = 255. In the long form "80" gives 8 * 16 + 0 = 128.
        const int low = hexDigit(text[i + width - 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i / width] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Color(Color32{channels[0], channels[1], channels[2], channels[3]});
}

std::string Color::toHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const Color32 c = toColor32();
    const std::uint8_t channels[4] = {c.r, c.g, c.b, c.a};
    std::string text = "#";
    for (const std::uint8_t channel : channels) {
        // High nibble first: 128 is written as "80".
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

} // namespace engine::math
