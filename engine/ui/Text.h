#pragma once

#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutSource.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteSet.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };
CLIMB_REFLECT_EXTERNAL(FontStyle);
enum class HorizontalWrapMode { Wrap, Overflow };
CLIMB_REFLECT_EXTERNAL(HorizontalWrapMode);
enum class VerticalWrapMode { Truncate, Overflow };
CLIMB_REFLECT_EXTERNAL(VerticalWrapMode);

// A text label. Laid out in its rectangle with the installed FontMetrics (cached until the
// text, a setting, the rectangle's size or the metrics change) and drawn as glyph items: one
// quad per visible character. Rich text (on by default) supports the tags of parseRichText;
// inline sprites come from `spriteSet` and take the height of the text size.
//
// Colour: runs without a <color> tag take the label's colour; tagged runs keep their colour,
// with its alpha multiplied by the label's alpha (so fading the label fades them too).
// Overflow: lines wrap at the width by default and may run past the height (Truncate drops
// the lines that do not fit). Best fit picks the largest whole size in [minSize, maxSize]
// at which everything fits, scaling rich-text sizes along.
class Text : public Graphic, public LayoutSource {
public:
    CLIMB_REFLECTED(Text);

    static constexpr float kItalicShear = 0.2f;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const object::Ref<Font>& font() const { return font_; }
    void setFont(object::Ref<Font> font);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle style);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor alignment);
    bool richText() const { return richText_; }
    void setRichText(bool value);
    HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
    void setHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
    void setVerticalOverflow(VerticalWrapMode mode);
    bool bestFit() const { return bestFit_; }
    void setBestFit(bool value);
    float minSize() const { return minSize_; }
    void setMinSize(float size);
    float maxSize() const { return maxSize_; }
    void setMaxSize(float size);
    const object::Ref<SpriteSet>& spriteSet() const { return spriteSet_; }
    void setSpriteSet(object::Ref<SpriteSet> set);

    // The runs and the layout in the current rectangle.
    const std::vector<TextRun>& runs() const;
    const TextLayout& layout() const;
    // Size used after best fit (fontSize without it).
    float resolvedFontSize() const;
    // Where a caret after the last character goes, in local space (on the baseline).
    math::Vector2 endCaretPosition() const;

    void populate(UiMeshBuilder& builder) const override;

    float minWidth() const override { return 0.0f; }
    // Width of the text on unwrapped lines.
    float preferredWidth() const override;
    float minHeight() const override { return 0.0f; }
    // Height of the text wrapped at the current width.
    float preferredHeight() const override;
    bool isLayoutActive() const override { return isActiveAndEnabled(); }

private:
    void changed() {
        ++version_;
        setVerticesDirty();
        setLayoutDirty();
    }
    TextStyle baseStyle() const;
    TextLayoutSettings settings(float width, float height) const;
    void ensureRuns() const;
    float fitScale(float width, float height) const;

    std::string text_;
    object::Ref<Font> font_;
    float fontSize_ = 14.0f;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Overflow;
    bool bestFit_ = false;
    float minSize_ = 10.0f;
    float maxSize_ = 40.0f;
    object::Ref<SpriteSet> spriteSet_;

    // Caches, keyed by what they depend on.
    struct LayoutKey {
        std::uint64_t version = ~0ull;
        std::uint32_t metrics = 0;
        float width = -1.0f;
        float height = -1.0f;
        bool operator==(const LayoutKey&) const = default;
    };
    std::uint64_t version_ = 0;
    mutable std::uint64_t runsVersion_ = ~0ull;
    mutable std::vector<TextRun> runs_;
    mutable TextLayout layout_;
    mutable LayoutKey layoutKey_;
    mutable float layoutScale_ = 1.0f;
    mutable TextLayout measure_; // scratch for measurements
    mutable LayoutKey widthKey_;
    mutable float preferredWidth_ = 0.0f;
    mutable LayoutKey heightKey_;
    mutable float preferredHeight_ = 0.0f;
};

} // namespace engine::ui
