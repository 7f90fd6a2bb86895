#pragma once

#include "engine/ui/FontMetrics.h"

namespace engine::ui {

// Every glyph 0.6 x size wide (a monospace stand-in): visible glyphs have the box
// (0.05, 0)..(0.55, 0.7) x size; blanks (space, tab: 4 spaces, controls) have none.
// Ascent 0.8, descent -0.2, line height 1.2, all times size.
class ApproximateFontMetrics final : public FontMetrics {
public:
    static constexpr float kAdvance = 0.6f;
    static constexpr float kAscent = 0.8f;
    static constexpr float kDescent = -0.2f;
    static constexpr float kLineHeight = 1.2f;

    GlyphMetrics glyph(std::string_view font, char32_t codepoint, float size,
                       bool bold) const override;
    float ascent(std::string_view font, float size) const override;
    float descent(std::string_view font, float size) const override;
    float lineHeight(std::string_view font, float size) const override;
};

} // namespace engine::ui
