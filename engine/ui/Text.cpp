/*
 * Turns a label's string into styled runs, lays them out in its rectangle and hands glyphs and
 * sprite quads to the mesh builder. Setters only store a value and call changed(), which raises
 * version_; the work waits until a const method needs the result. ensureRuns() parses when the
 * version moved, while layout() and the preferred-size methods compare a key of version, metrics
 * generation and size. Runs are views into text_ and glyphs are indices into runs_, so the runs
 * must be current before either is read. The caches are mutable and measure_ is shared scratch, so
 * even const calls on one label must not overlap between threads.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(FontStyle) {
    type.name("engine.ui.FontStyle")
        .enumerator("Normal", FontStyle::Normal)
        .enumerator("Bold", FontStyle::Bold)
        .enumerator("Italic", FontStyle::Italic)
        .enumerator("BoldItalic", FontStyle::BoldItalic);
}

CLIMB_REFLECT_EXTERNAL(HorizontalWrapMode) {
    type.name("engine.ui.HorizontalWrapMode")
        .enumerator("Wrap", HorizontalWrapMode::Wrap)
        .enumerator("Overflow", HorizontalWrapMode::Overflow);
}

CLIMB_REFLECT_EXTERNAL(VerticalWrapMode) {
    type.name("engine.ui.VerticalWrapMode")
        .enumerator("Truncate", VerticalWrapMode::Truncate)
        .enumerator("Overflow", VerticalWrapMode::Overflow);
}

// Properties are bound to getter and setter pairs, so a write through reflection also clamps and
// invalidates the caches as a call from code does.
CLIMB_REFLECT(Text) {
    type.name("engine.ui.Text")
        .base<Graphic>()
        .property("text", &Text::text, &Text::setText)
        .property("font", &Text::font, &Text::setFont)
        .property("fontSize", &Text::fontSize, &Text::setFontSize)
        .property("fontStyle", &Text::fontStyle, &Text::setFontStyle)
        .property("lineSpacing", &Text::lineSpacing, &Text::setLineSpacing)
        .property("alignment", &Text::alignment, &Text::setAlignment)
        .property("richText", &Text::richText, &Text::setRichText)
        .property("horizontalOverflow", &Text::horizontalOverflow, &Text::setHorizontalOverflow)
        .property("verticalOverflow", &Text::verticalOverflow, &Text::setVerticalOverflow)
        .property("bestFit", &Text::bestFit, &Text::setBestFit)
        .property("minSize", &Text::minSize, &Text::setMinSize)
        .property("maxSize", &Text::maxSize, &Text::setMaxSize)
        .property("spriteSet", &Text::spriteSet, &Text::setSpriteSet);
}

void Text::setText(std::string text) {
    if (text != text_) {
        // Replacing the string leaves the views in runs_ stale; changed() must follow so that
        // ensureRuns() rebuilds them before the next read.
        text_ = std::move(text);
        changed();
    }
}

// There is no equality test here, so assigning the same font again also invalidates the caches.
void Text::setFont(object::Ref<Font> font) {
    font_ = font;
    changed();
}

void Text::setFontSize(float size) {
    if (size != fontSize_) {
        // A negative size is stored as 0, a value fitScale() checks for before dividing by the
        // font size.
        fontSize_ = std::max(size, 0.0f);
        changed();
    }
}

void Text::setFontStyle(FontStyle style) {
    if (style != fontStyle_) {
        fontStyle_ = style;
        changed();
    }
}

void Text::setLineSpacing(float spacing) {
    if (spacing != lineSpacing_) {
        lineSpacing_ = spacing;
        changed();
    }
}

void Text::setAlignment(TextAnchor alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        changed();
    }
}

void Text::setRichText(bool value) {
    if (value != richText_) {
        richText_ = value;
        changed();
    }
}

void Text::setHorizontalOverflow(HorizontalWrapMode mode) {
    if (mode != horizontalOverflow_) {
        horizontalOverflow_ = mode;
        changed();
    }
}

void Text::setVerticalOverflow(VerticalWrapMode mode) {
    if (mode != verticalOverflow_) {
        verticalOverflow_ = mode;
        changed();
    }
}

void Text::setBestFit(bool value) {
    if (value != bestFit_) {
        bestFit_ = value;
        changed();
    }
}

// Stored as given; fitScale() applies the lower bound of 1 and the rounding to whole sizes.
void Text::setMinSize(float size) {
    if (size != minSize_) {
        minSize_ = size;
        changed();
    }
}

void Text::setMaxSize(float size) {
    if (size != maxSize_) {
        maxSize_ = size;
        changed();
    }
}

void Text::setSpriteSet(object::Ref<SpriteSet> set) {
    spriteSet_ = set;
    changed();
}

TextStyle Text::baseStyle() const {
    TextStyle style;
    style.size = fontSize_;
    style.bold = fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldItalic;
    style.italic = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldItalic;
    style.color = color();
    return style;
}

// runsVersion_ starts at the largest value and version_ at 0, so the first call always builds.
// Methods that read runs_ call this first, directly or through layout().
void Text::ensureRuns() const {
    if (runsVersion_ == version_) {
        return;
    }
    runsVersion_ = version_;
    if (richText_) {
        parseRichText(text_, baseStyle(), runs_);
    } else {
        runs_.clear();
        // Empty text gives no run, the same result as the rich-text branch.
        if (!text_.empty()) {
            TextRun run;
            run.text = text_;
            run.style = baseStyle();
            runs_.push_back(run);
        }
    }
}

const std::vector<TextRun>& Text::runs() const {
    ensureRuns();
    return runs_;
}

TextLayoutSettings Text::settings(float width, float height) const {
    TextLayoutSettings s;
    s.width = width;
    s.height = height;
    s.alignment = alignment_;
    s.wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
    s.truncate = verticalOverflow_ == VerticalWrapMode::Truncate;
    s.lineSpacing = lineSpacing_;
    s.baseSize = fontSize_;
    s.font = Font::keyOf(font_.get());
    s.sprites = spriteSet_.get();
    return s;
}

// Returns the factor for all text sizes rather than a size, so tagged sizes keep their proportion
// to the base. With fontSize 14 and a best size of 28 the factor is 2. The caller must have
// refreshed runs_. Overwrites measure_ but leaves layout_ alone.
float Text::fitScale(float width, float height) const {
    if (!bestFit_ || fontSize_ <= 0.0f) {
        return 1.0f;
    }
    TextLayoutSettings s = settings(width, height);
    // Truncation would drop the lines that do not fit, and the measured height could then no
    // longer show that a size is too large.
    s.truncate = false;
    auto fits = [&](int size) {
        s.sizeScale = static_cast<float>(size) / fontSize_;
        measure_.build(runs_, s, FontMetrics::current());
        // Width is tested only without wrapping, since wrapped lines are already broken at the
        // width. The small tolerance keeps float rounding from rejecting an exact fit.
        return measure_.height() <= height + 1e-3f && (s.wrap || measure_.width() <= width + 1e-3f);
    };
    // Limits are rounded inwards to whole sizes: 10.5 to 20.7 searches 11 to 20. A maximum below
    // the minimum is raised to it, leaving one candidate.
    int low = static_cast<int>(std::ceil(std::max(minSize_, 1.0f)));
    int high = static_cast<int>(std::floor(std::max(maxSize_, static_cast<float>(low))));
    // Stays at the minimum when no size fits, so the text may then overflow.
    int best = low;
    // Binary search, relying on every size below a fitting one to fit too. From 10 to 40 it tries
    // 25 first; if that fits it goes on with 26 to 40, otherwise with 10 to 24. Those 31 sizes
    // take at most five layout builds.
    while (low <= high) {
        const int mid = low + (high - low) / 2;
        if (fits(mid)) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return static_cast<float>(best) / fontSize_;
}

const TextLayout& Text::layout() const {
    ensureRuns();
    const RectTransform* rt = rectTransform();
    const math::Rect r = rt ? rt->rect() : math::Rect{};
    // The default key has a width and height of -1 and the largest version, so it differs from the
    // first real key. The position of the rectangle is left out because glyphs are placed relative
    // to its corner.
    const LayoutKey key{version_, FontMetrics::generation(), r.width, r.height};
    if (key != layoutKey_) {
        layoutKey_ = key;
        layoutScale_ = fitScale(r.width, r.height);
        TextLayoutSettings s = settings(r.width, r.height);
        s.sizeScale = layoutScale_;
        layout_.build(runs_, s, FontMetrics::current());
    }
    return layout_;
}

float Text::resolvedFontSize() const {
    // Called for its side effect: it brings layoutScale_ up to date.
    layout();
    return fontSize_ * layoutScale_;
}

float Text::preferredWidth() const {
    ensureRuns();
    // The rectangle's size is no part of this result, so zeros stand in the key and resizing does
    // not cause a new measurement. Best fit is not applied here either.
    const LayoutKey key{version_, FontMetrics::generation(), 0.0f, 0.0f};
    if (key != widthKey_) {
        widthKey_ = key;
        TextLayoutSettings s = settings(0.0f, 0.0f);
        // The width passed in is 0, so wrapping has to be off.
        s.wrap = false;
        s.truncate = false;
        measure_.build(runs_, s, FontMetrics::current());
        preferredWidth_ = measure_.width();
    }
    return preferredWidth_;
}

float Text::preferredHeight() const {
    ensureRuns();
    const RectTransform* rt = rectTransform();
    const float width = rt ? rt->rect().width : 0.0f;
    // Only the width matters, as it decides the line breaks; the height can change without a new
    // measurement.
    const LayoutKey key{version_, FontMetrics::generation(), width, 0.0f};
    if (key != heightKey_) {
        heightKey_ = key;
        TextLayoutSettings s = settings(width, 0.0f);
        s.truncate = false;
        measure_.build(runs_, s, FontMetrics::current());
        preferredHeight_ = measure_.height();
    }
    return preferredHeight_;
}

math::Vector2 Text::endCaretPosition() const {
    const TextLayout& l = layout();
    const RectTransform* rt = rectTransform();
    const math::Rect r = rt ? rt->rect() : math::Rect{};
    // Pens are relative to the top-left corner with y up. With xMin -50, yMax 20 and an end pen of
    // (30, -14) the caret is at (-20, 6).
    return {r.xMin() + l.endPen().x, r.yMax() + l.endPen().y};
}

void Text::populate(UiMeshBuilder& builder) const {
    // This also refreshes runs_, so the run indices stored in the glyphs match it below.
    const TextLayout& l = layout();
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    const math::Rect r = rt->rect();
    const math::Vector2 origin{r.xMin(), r.yMax()};
    const std::uint32_t fontKey = builder.fontId(Font::keyOf(font_.get()));
    const math::Color labelColor = color();
    const SpriteSet* sprites = spriteSet_.get();

    for (const PlacedGlyph& g : l.glyphs()) {
        const TextRun& run = runs_[g.run];
        if (g.sprite) {
            const Sprite* sprite = nullptr;
            if (sprites) {
                sprite = run.spriteName.empty() ? sprites->find(run.spriteIndex)
                                                : sprites->find(run.spriteName);
            }
            // An unresolved sprite draws nothing; the glyphs after it keep their places.
            if (sprite == nullptr) {
                continue;
            }
            const math::Rect box{origin.x + g.pen.x + g.box.x, origin.y + g.pen.y + g.box.y,
                                 g.box.width, g.box.height};
            const math::Rect uv = sprite->uvRect();
            // Corners go bottom-left, top-left, top-right, bottom-right; uvs must list them in the
            // same order or the picture is flipped or twisted.
            const math::Vector2 positions[4] = {{box.xMin(), box.yMin()},
                                                {box.xMin(), box.yMax()},
                                                {box.xMax(), box.yMax()},
                                                {box.xMax(), box.yMin()}};
            const math::Vector2 uvs[4] = {{uv.xMin(), uv.yMin()},
                                          {uv.xMin(), uv.yMax()},
                                          {uv.xMax(), uv.yMax()},
                                          {uv.xMax(), uv.yMin()}};
            // White keeps the sprite's own colours; only the label's alpha applies, so sprites
            // fade along with the text.
            builder.quad(positions, uvs, math::Color::white.withAlpha(labelColor.a),
                         sprite->texture);
            continue;
        }
        if (g.box.width <= 0.0f || g.box.height <= 0.0f) {
            continue;
        }
        // Untagged runs take the current label colour, not the one saved in the run's style. A
        // tagged alpha of 0.5 under a label alpha of 0.5 gives 0.25.
        const math::Color c = run.colorTagged
                                  ? run.style.color.withAlpha(run.style.color.a * labelColor.a)
                                  : labelColor;
        const math::Rect box{origin.x + g.pen.x + g.box.x, origin.y + g.pen.y + g.box.y,
                             g.box.width, g.box.height};
        builder.glyph(fontKey, g.codepoint, box, g.italic ? kItalicShear : 0.0f, g.size, g.bold, c);
    }
}

} // namespace engine::ui
