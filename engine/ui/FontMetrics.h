#pragma once

#include "engine/math/Rect.h"

#include <cstdint>
#include <string_view>

namespace engine::ui {

// Horizontal metrics and drawn box of one glyph at one size.
struct GlyphMetrics {
    // How far the pen moves after the glyph.
    float advance = 0.0f;
    // The glyph's quad relative to the pen on the baseline (y up); empty for blanks. The draw
    // list places exactly this box, so a backend fills its quad with the glyph bitmap it
    // measured it from.
    math::Rect box;
};

// Glyph metrics for laying out text. Fonts are named by Font::key() (the empty key is the
// default font); sizes are font sizes in canvas units, and every value scales with them.
// The backend installs an implementation reading the real font (stb_truetype); without one,
// the approximate metrics below keep layout working headless. Installing new metrics makes
// every label lay itself out again.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    virtual GlyphMetrics glyph(std::string_view font, char32_t codepoint, float size,
                               bool bold) const = 0;
    // Distance from the baseline up to the top of the tallest glyphs (positive).
    virtual float ascent(std::string_view font, float size) const = 0;
    // Distance from the baseline down to the bottom of the lowest glyphs (negative).
    virtual float descent(std::string_view font, float size) const = 0;
    // Baseline-to-baseline distance of consecutive lines at line spacing 1.
    virtual float lineHeight(std::string_view font, float size) const = 0;
    // Extra pen movement between two characters (usually negative); 0 by default.
    virtual float kerning(std::string_view font, char32_t left, char32_t right, float size) const;

    // The installed metrics, or the approximate ones.
    static const FontMetrics& current();
    // Not owned; must outlive its installation. nullptr goes back to the approximate metrics.
    static void install(const FontMetrics* metrics);
    // Changes with every install; cached layouts compare it.
    static std::uint32_t generation();
};

} // namespace engine::ui
