/*
 * Defines a float colour whose arithmetic treats alpha like the other three channels and never
 * clamps. Results may therefore leave [0, 1], and they stay that way until toColor32 or toHex
 * narrows them. The binary operators take a copy and reuse the compound ones, except division,
 * which is written out. Most of it is constexpr, so colours can be computed at compile time.
 */
#pragma once

#include "engine/math/Color32.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Vector4.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace engine::math {

// RGBA colour with float channels, nominally in [0, 1] (values outside are kept, e.g. for HDR).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float rValue, float gValue, float bValue, float aValue = 1.0f)
        : r(rValue), g(gValue), b(bValue), a(aValue) {}
    // Maps 0 to 0 and 255 to exactly 1; 128 becomes about 0.502. Explicit, so a change of
    // representation is visible at the call site.
    constexpr explicit Color(Color32 c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Takes x, y, z, w as r, g, b, a without clamping.
    constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    // Only declared here because Color is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color clear; // transparent black

    // Channels clamped to [0, 1] and rounded to the nearest of 256 levels.
    Color32 toColor32() const;
    constexpr Vector4 toVector4() const { return {r, g, b, a}; }
    // Leaves r, g and b as they are; nothing is premultiplied by the new alpha.
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Parses "#RRGGBB", "#RRGGBBAA" or the short "#RGB", "#RGBA" (hex digits of either case;
    // the '#' is optional).
    static std::optional<Color> fromHex(std::string_view text);
    // "#RRGGBBAA" in upper case.
    std::string toHex() const;

    static constexpr Color lerpUnclamped(const Color& a, const Color& b, float t);
    static constexpr Color lerp(const Color& a, const Color& b, float t);

    // Alpha is added as well: the sum of two opaque colours has alpha 2.
    constexpr Color& operator+=(const Color& c) {
        r += c.r;
        g += c.g;
        b += c.b;
        a += c.a;
        return *this;
    }
    constexpr Color& operator-=(const Color& c) {
        r -= c.r;
        g -= c.g;
        b -= c.b;
        a -= c.a;
        return *this;
    }
    constexpr Color& operator*=(const Color& c) {
        r *= c.r;
        g *= c.g;
        b *= c.b;
        a *= c.a;
        return *this;
    }
    // Scales alpha too, so white * 0.5f is half transparent as well as grey. To dim only the
    // colour, follow up with withAlpha. The factor is passed by value, so c *= c.r uses the old r
    // for all four channels.
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }

    // Exact comparison; see approximatelyEqual for a tolerant one.
    constexpr bool operator==(const Color&) const = default;
};

// Being inline, these can be defined in a header included from many sources and still be one
// object each.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr Color operator+(Color a, const Color& b) {
    return a += b;
}
constexpr Color operator-(Color a, const Color& b) {
    return a -= b;
}
// Component-wise (modulation).
constexpr Color operator*(Color a, const Color& b) {
    return a *= b;
}
constexpr Color operator*(Color c, float s) {
    return c *= s;
}
constexpr Color operator*(float s, Color c) {
    return c *= s;
}
// There is no check for zero: with IEEE floats a zero divisor yields infinities or NaN.
constexpr Color operator/(const Color& c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

// A t outside [0, 1] extrapolates: from black to white, t = 1.5 gives 1.5 in r, g and b, while
// alpha stays 1 because both ends are opaque.
constexpr Color Color::lerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
constexpr Color Color::lerp(const Color& a, const Color& b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}

// True when every channel of a and b differs by at most `tolerance`.
inline bool approximatelyEqual(const Color& a, const Color& b, float tolerance = 1e-5f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance && std::fabs(a.a - b.a) <= tolerance;
}

} // namespace engine::math
