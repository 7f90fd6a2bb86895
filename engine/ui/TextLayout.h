#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine::ui {

class FontMetrics;
class SpriteSet;

struct TextLayoutSettings {
    // The box the text is laid out in.
    float width = 0.0f;
    float height = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Break lines at spaces (or inside words longer than the width) to keep within the width.
    bool wrap = true;
    // Drop the lines that do not fit entirely within the height.
    bool truncate = false;
    float lineSpacing = 1.0f;
    // Multiplies every run's size (best fit).
    float sizeScale = 1.0f;
    // Size of the label, for the caret of an empty text.
    float baseSize = 14.0f;
    std::string_view font;
    // Resolves inline sprites (their aspect ratio); may be null (square sprites).
    const SpriteSet* sprites = nullptr;
};

// One laid-out character or inline sprite. Positions are relative to the box's top-left
// corner, x right, y up (so inside the box y is negative).
struct PlacedGlyph {
    char32_t codepoint = 0;
    bool sprite = false;
    bool bold = false;
    bool italic = false;
    std::uint16_t run = 0;
    float size = 0.0f;
    // Pen position on the baseline.
    math::Vector2 pen;
    // Drawn box relative to the pen (empty for blanks); for sprites, the sprite's rectangle.
    math::Rect box;
    float advance = 0.0f;
};

struct TextLine {
    std::uint32_t first = 0; // first glyph
    std::uint32_t count = 0;
    float width = 0.0f; // trailing blanks excluded
    float baseline = 0.0f;
    float height = 0.0f; // line height at spacing 1
};

// Lines and glyph positions of a list of runs in a box: greedy word wrap, line heights from
// the tallest run on each line, lines stacked at lineHeight x lineSpacing, then aligned in the
// box. Reuses its buffers.
class TextLayout {
public:
    static constexpr std::size_t kInitialGlyphs = 16;

    void build(std::span<const TextRun> runs, const TextLayoutSettings& settings,
               const FontMetrics& metrics);

    std::span<const PlacedGlyph> glyphs() const { return glyphs_; }
    std::span<const TextLine> lines() const { return lines_; }
    // Widest line and total height of the kept lines.
    float width() const { return width_; }
    float height() const { return height_; }
    // Lines were dropped by truncation.
    bool truncated() const { return truncated_; }
    // Where the next character would go after the last one, on the last line's baseline.
    math::Vector2 endPen() const { return endPen_; }

private:
    struct LineMetrics {
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
    };
    struct OpenLine {
        std::uint32_t first = 0;
        std::uint32_t end = 0;
        LineMetrics empty; // metrics of a line without glyphs
    };

    void add(PlacedGlyph glyph, const TextLayoutSettings& settings);
    void endLine(std::uint32_t end);
    void arrange(const TextLayoutSettings& settings);

    std::vector<PlacedGlyph> glyphs_;
    std::vector<TextLine> lines_;
    std::vector<LineMetrics> runMetrics_;
    std::vector<OpenLine> open_;
    float width_ = 0.0f;
    float height_ = 0.0f;
    bool truncated_ = false;
    math::Vector2 endPen_;

    // State while adding glyphs.
    float x_ = 0.0f;
    std::uint32_t lineStart_ = 0;
    std::int64_t breakAfter_ = -1;
    LineMetrics currentMetrics_;
};

} // namespace engine::ui
