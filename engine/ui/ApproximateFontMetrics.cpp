/*
 * Computes text metrics from the font size alone, ignoring font name and weight, so layout can be
 * measured without font data.
 */
#include "engine/ui/ApproximateFontMetrics.h"

namespace engine::ui {

GlyphMetrics ApproximateFontMetrics::glyph(std::string_view, char32_t codepoint, float size,
                                           bool) const {
    GlyphMetrics m;
    // Must precede the control test, since a tab is also below 0x20; at size 20 it advances 48.
    if (codepoint == U'\t') {
        m.advance = 4.0f * kAdvance * size;
        return m;
    }
    if (codepoint < 0x20 || codepoint == 0x7f) {
        return m;
    }
    m.advance = kAdvance * size;
    if (codepoint != U' ' && codepoint != 0xa0) {
        // The last two numbers are width and height, so the right edge is at 0.55 x size.
        m.box = {0.05f * size, 0.0f, 0.5f * size, 0.7f * size};
    }
    return m;
}

float ApproximateFontMetrics::ascent(std::string_view, float size) const {
    return kAscent * size;
}

float ApproximateFontMetrics::descent(std::string_view, float size) const {
    return kDescent * size;
}

float ApproximateFontMetrics::lineHeight(std::string_view, float size) const {
    return kLineHeight * size;
}

} // namespace engine::ui
