#pragma once

#include "engine/math/Color.h"

namespace CorvaneTools::Core::Extensions {

class ColorExtensions {
public:
    using Color = engine::math::Color;

    // colorB's red, green and blue with colorA's alpha.
    static constexpr Color WithColor(const Color& colorA, const Color& colorB) {
        return {colorB.r, colorB.g, colorB.b, colorA.a};
    }
    static constexpr Color WithAlpha(const Color& color, float alpha) {
        return {color.r, color.g, color.b, alpha};
    }
};

} // namespace CorvaneTools::Core::Extensions
