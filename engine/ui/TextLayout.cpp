/*
 * Lays text out in two passes. build() decodes each run and hands its glyphs to add(), which moves
 * the pen x_ along and decides where to wrap, while endLine() records each finished line in open_
 * as a range of glyph indices. arrange() then turns those ranges into lines with heights and
 * baselines, cuts off the ones that do not fit, and shifts the glyphs to their aligned place.
 * Vertical positions wait for the second pass because a line's height depends on the tallest run
 * on it.
 */
#include "engine/ui/TextLayout.h"

#include "engine/input/Utf8.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/SpriteSet.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Tolerance for the width and height tests, so that accumulated float rounding does not wrap or
// drop text that fits exactly.
constexpr float kFitSlack = 1e-3f;
constexpr char32_t kObjectReplacement = 0xfffc;

// Blanks are where a line may break; they may hang past the width and are left out of a line's
// width when they trail.
bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// A sprite name takes precedence over the index. An unresolved sprite or one without a positive
// size counts as square, which also avoids dividing by zero.
float spriteAspect(const TextLayoutSettings& settings, const TextRun& run) {
    if (settings.sprites == nullptr) {
        return 1.0f;
    }
    const Sprite* sprite = run.spriteName.empty() ? settings.sprites->find(run.spriteIndex)
                                                  : settings.sprites->find(run.spriteName);
    if (sprite == nullptr) {
        return 1.0f;
    }
    const math::Vector2 size = sprite->size();
    return size.x > 0.0f && size.y > 0.0f ? size.x / size.y : 1.0f;
}

} // namespace

void TextLayout::build(std::span<const TextRun> runs, const TextLayoutSettings& settings,
                       const FontMetrics& metrics) {
    if (glyphs_.capacity() == 0) {
        // Room for short labels whose content changes (counters, distances) from the start.
        glyphs_.reserve(kInitialGlyphs);
        lines_.reserve(4);
        open_.reserve(4);
        runMetrics_.reserve(4);
    }
    glyphs_.clear();
    lines_.clear();
    runMetrics_.clear();
    open_.clear();
    width_ = 0.0f;
    height_ = 0.0f;
    truncated_ = false;
    x_ = 0.0f;
    lineStart_ = 0;
    breakAfter_ = -1;

    const float baseSize = settings.baseSize * settings.sizeScale;
    // Survives into arrange() only when there are no runs, where it places endPen_ for an empty
    // text.
    currentMetrics_ = {metrics.ascent(settings.font, baseSize),
                       metrics.descent(settings.font, baseSize),
                       metrics.lineHeight(settings.font, baseSize)};
    for (const TextRun& run : runs) {
        const float size = run.style.size * settings.sizeScale;
        runMetrics_.push_back({metrics.ascent(settings.font, size),
                               metrics.descent(settings.font, size),
                               metrics.lineHeight(settings.font, size)});
    }

    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TextRun& run = runs[r];
        const float size = run.style.size * settings.sizeScale;
        // Set before decoding, so that a newline in this run gives an empty line this run's
        // height.
        currentMetrics_ = runMetrics_[r];
        PlacedGlyph glyph;
        glyph.run = static_cast<std::uint16_t>(r);
        glyph.size = size;
        glyph.bold = run.style.bold;
        glyph.italic = run.style.italic;
        if (run.kind == TextRunKind::Sprite) {
            const float height = size;
            const float width = height * spriteAspect(settings, run);
            glyph.codepoint = kObjectReplacement;
            glyph.sprite = true;
            glyph.advance = width;
            glyph.box = {0.0f, runMetrics_[r].descent, width, height};
            add(glyph, settings);
            continue;
        }
        char32_t previous = 0;
        input::Utf8::decode(run.text, [&](char32_t c) {
            // Skipped entirely, so a CR LF pair makes one line break.
            if (c == U'\r') {
                return;
            }
            if (c == U'\n') {
                endLine(static_cast<std::uint32_t>(glyphs_.size()));
                previous = 0;
                return;
            }
            // Kerning moves the pen before add() tests the fit, so it counts towards the width. It
            // is not applied across a newline or between runs.
            if (previous != 0) {
                x_ += metrics.kerning(settings.font, previous, c, size);
            }
            const GlyphMetrics m = metrics.glyph(settings.font, c, size, run.style.bold);
            glyph.codepoint = c;
            glyph.advance = m.advance;
            glyph.box = m.box;
            add(glyph, settings);
            previous = c;
        });
    }
    // Closes the line still open. Text ending in a newline therefore gets a final empty line, and
    // a list holding one empty run still gets one line.
    if (!runs.empty()) {
        endLine(static_cast<std::uint32_t>(glyphs_.size()));
    }
    arrange(settings);
}

void TextLayout::add(PlacedGlyph glyph, const TextLayoutSettings& settings) {
    const auto count = static_cast<std::uint32_t>(glyphs_.size());
    // A blank never wraps, and the first glyph of a line is placed even when it is wider than the
    // box, so wrapping cannot produce empty lines.
    if (settings.wrap && !isBlank(glyph.codepoint) && count > lineStart_ &&
        x_ + glyph.advance > settings.width + kFitSlack) {
        if (breakAfter_ >= static_cast<std::int64_t>(lineStart_)) {
            // Move the word after the last blank to a new line.
            const auto next = static_cast<std::uint32_t>(breakAfter_ + 1);
            const float lineEnd = x_;
            // With width 50 and glyphs 10 wide, "ab cdef" overflows at e: c sits at 30, so shift
            // is 30, c and d move to 0 and 10, and e follows at 20. If the blank was the last
            // glyph, nothing moves and x_ becomes 0. lineEnd is saved first because endLine()
            // resets x_.
            const float shift = next < count ? glyphs_[next].pen.x : x_;
            endLine(next);
            for (std::uint32_t k = next; k < count; ++k) {
                glyphs_[k].pen.x -= shift;
            }
            x_ = lineEnd - shift;
        } else {
            // No blank on this line, so the word itself is split before this glyph.
            endLine(count);
        }
    }
    glyph.pen = {x_, 0.0f};
    glyphs_.push_back(glyph);
    x_ += glyph.advance;
    if (isBlank(glyph.codepoint)) {
        breakAfter_ = static_cast<std::int64_t>(glyphs_.size()) - 1;
    }
}

// The range excludes end, which may lie before the last glyph when add() carries a word over to
// the next line.
void TextLayout::endLine(std::uint32_t end) {
    open_.push_back({lineStart_, end, currentMetrics_});
    lineStart_ = end;
    breakAfter_ = -1;
    x_ = 0.0f;
}

void TextLayout::arrange(const TextLayoutSettings& settings) {
    const math::Vector2 fractions = anchorFractions(settings.alignment);
    float cursor = 0.0f;
    float lastHeight = 0.0f;
    float stacked = 0.0f; // lines before the last, at line spacing
    std::uint32_t keptGlyphs = 0;

    for (const OpenLine& open : open_) {
        LineMetrics m{};
        if (open.end == open.first) {
            m = open.empty;
        }
        for (std::uint32_t g = open.first; g < open.end; ++g) {
            const LineMetrics& run = runMetrics_[glyphs_[g].run];
            // Descent is negative below the baseline, so the lowest value wins.
            m.ascent = std::max(m.ascent, run.ascent);
            m.descent = std::min(m.descent, run.descent);
            m.lineHeight = std::max(m.lineHeight, run.lineHeight);
        }
        // The first line that does not fit ends the layout, even if it is the very first. With
        // height 30 and lines of 14 at spacing 1, the third would reach -42 and is dropped.
        if (settings.truncate && cursor - m.lineHeight < -(settings.height + kFitSlack)) {
            truncated_ = true;
            break;
        }
        TextLine line;
        line.first = open.first;
        line.count = open.end - open.first;
        line.height = m.lineHeight;
        // Leading is split evenly above and below the text: line height 20, ascent 12 and descent
        // -4 leave 4, which puts the first baseline at -14.
        const float leading = m.lineHeight - (m.ascent - m.descent);
        line.baseline = cursor - leading * 0.5f - m.ascent;
        for (std::uint32_t g = open.end; g > open.first; --g) {
            const PlacedGlyph& glyph = glyphs_[g - 1];
            if (!isBlank(glyph.codepoint)) {
                line.width = glyph.pen.x + glyph.advance;
                break;
            }
        }
        width_ = std::max(width_, line.width);
        lines_.push_back(line);
        keptGlyphs = open.end;
        stacked += lastHeight;
        lastHeight = m.lineHeight;
        cursor -= m.lineHeight * settings.lineSpacing;
        // Line spacing stretches every line but the last: two lines of 20 at spacing 1.5 give 20 +
        // 10 + 20 = 50.
        if (lines_.size() > 1) {
            stacked += (settings.lineSpacing - 1.0f) * lines_[lines_.size() - 2].height;
        }
    }
    height_ = lines_.empty() ? 0.0f : stacked + lastHeight;
    glyphs_.resize(keptGlyphs);

    // y points up, so moving down is negative: text 40 high centred in a box of 100 moves by -30.
    // Text taller than the box spills over its top unless aligned to the upper edge.
    const float offsetY = -(settings.height - height_) * fractions.y;
    for (TextLine& line : lines_) {
        const float offsetX = (settings.width - line.width) * fractions.x;
        line.baseline += offsetY;
        for (std::uint32_t g = line.first; g < line.first + line.count; ++g) {
            glyphs_[g].pen.x += offsetX;
            glyphs_[g].pen.y = line.baseline;
        }
    }

    // Reached with no runs or when truncation dropped every line.
    if (lines_.empty()) {
        const LineMetrics& m = currentMetrics_;
        const float leading = m.lineHeight - (m.ascent - m.descent);
        const float emptyOffsetY = -(settings.height - m.lineHeight) * fractions.y;
        endPen_ = {settings.width * fractions.x, emptyOffsetY - leading * 0.5f - m.ascent};
        return;
    }
    const TextLine& last = lines_.back();
    if (last.count == 0) {
        endPen_ = {settings.width * fractions.x, last.baseline};
    } else {
        // Trailing blanks count here, unlike in the line's width, so the end position moves on
        // after a space.
        const PlacedGlyph& glyph = glyphs_[last.first + last.count - 1];
        endPen_ = {glyph.pen.x + glyph.advance, last.baseline};
    }
}

} // namespace engine::ui
