/*
 * Lays out parsed text with fixed approximate metrics and checks line breaks, alignment, spacing,
 * truncation and the end pen. The fixture parses a source, builds the layout from its runs and
 * keeps all of them as members. Tests vary the settings and compare lines and glyph pens with sums
 * of character widths and line heights. The y axis points up from the top of the box, so baselines
 * are negative.
 */
#include "engine/ui/TextLayout.h"

#include "engine/ui/ApproximateFontMetrics.h"
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>
#include <string>

using engine::ui::ApproximateFontMetrics;
using engine::ui::parseRichText;
using engine::ui::TextAnchor;
using engine::ui::TextLayout;
using engine::ui::TextLayoutSettings;
using engine::ui::TextStyle;

namespace {

// Size 10 with the approximate metrics: every character advances 6, lines are 12 high and a
// line's baseline is 9 below its top.
class TextLayoutTest : public ::testing::Test {
protected:
    // The text is stored before parsing because the runs point into it. The returned reference is
    // to the one shared layout, so another call replaces what earlier references show.
    const TextLayout& lay(const std::string& text, TextLayoutSettings settings) {
        source_ = text;
        // Must match the size in the TextStyle below; it gives the line its height when there are
        // no runs.
        settings.baseSize = 10.0f;
        runs_ = parseRichText(source_, TextStyle{10.0f, false, false, {}});
        layout_.build(runs_, settings, metrics_);
        return layout_;
    }

    // The characters of one line.
    std::u32string line(std::size_t index) const {
        std::u32string result;
        const auto& l = layout_.lines()[index];
        // A line holds no characters itself, just a range in the glyph list shared by all lines.
        for (std::uint32_t g = l.first; g < l.first + l.count; ++g) {
            result.push_back(layout_.glyphs()[g].codepoint);
        }
        return result;
    }

    ApproximateFontMetrics metrics_;
    std::string source_;
    std::vector<engine::ui::TextRun> runs_;
    TextLayout layout_;
};

TEST_F(TextLayoutTest, WrapsAtSpacesAndInsideLongWords) {
    TextLayoutSettings s;
    // Ten characters fit. "hello world" would need 66, so the break comes after the space, which
    // remains a glyph of the first line. That is why 'w' has index 6.
    s.width = 60;
    const TextLayout& l = lay("hello world foo", s);
    ASSERT_EQ(l.lines().size(), 2u);
    EXPECT_EQ(line(0), U"hello ");
    EXPECT_EQ(line(1), U"world foo");
    EXPECT_FLOAT_EQ(l.lines()[0].width, 30.0f); // the trailing space does not count
    EXPECT_FLOAT_EQ(l.lines()[1].width, 54.0f);
    EXPECT_FLOAT_EQ(l.glyphs()[6].pen.x, 0.0f); // 'w' starts the second line
    EXPECT_FLOAT_EQ(l.lines()[0].baseline, -9.0f);
    EXPECT_FLOAT_EQ(l.lines()[1].baseline, -21.0f);
    EXPECT_FLOAT_EQ(l.height(), 24.0f);

    // Three characters take 18 and a fourth would make 24, so a word with no spaces is cut into 3,
    // 3 and 2.
    s.width = 20;
    lay("abcdefgh", s);
    ASSERT_EQ(layout_.lines().size(), 3u);
    EXPECT_EQ(line(0), U"abc");
    EXPECT_EQ(line(2), U"gh");

    // The width is still 20 but no longer matters: 15 characters of 6 give 90.
    s.wrap = false;
    lay("hello world foo", s);
    ASSERT_EQ(layout_.lines().size(), 1u);
    EXPECT_FLOAT_EQ(layout_.width(), 90.0f);
}

TEST_F(TextLayoutTest, AlignsLinesInTheBox) {
    struct Case {
        TextAnchor anchor;
        float x;        // of the first glyph's pen
        float baseline; // of the only line
    };
    // "abcde" is 30 wide and 12 high in a 100 x 100 box.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, -9},      {TextAnchor::UpperCenter, 35, -9},
        {TextAnchor::UpperRight, 70, -9},    {TextAnchor::MiddleLeft, 0, -53},
        {TextAnchor::MiddleCenter, 35, -53}, {TextAnchor::LowerRight, 70, -97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextLayoutSettings s;
        s.width = 100;
        s.height = 100;
        s.alignment = c.anchor;
        const TextLayout& l = lay("abcde", s);
        EXPECT_FLOAT_EQ(l.glyphs()[0].pen.x, c.x);
        EXPECT_FLOAT_EQ(l.glyphs()[0].pen.y, c.baseline);
    }
}

TEST_F(TextLayoutTest, LineSpacingNewlinesAndTruncation) {
    TextLayoutSettings s;
    s.width = 100;
    s.lineSpacing = 2.0f;
    const TextLayout& spaced = lay("a\nb", s);
    ASSERT_EQ(spaced.lines().size(), 2u);
    // Spacing stretches the step between lines, not the last line: 9 + 2 * 12 = 33 for the
    // baseline and 24 + 12 = 36 for the height.
    EXPECT_FLOAT_EQ(spaced.lines()[1].baseline, -33.0f);
    EXPECT_FLOAT_EQ(spaced.height(), 36.0f);

    s.lineSpacing = 1.0f;
    const TextLayout& blank = lay("a\n\nb", s);
    ASSERT_EQ(blank.lines().size(), 3u);
    // The newline adds no glyph, yet the empty line still takes its 12 of height.
    EXPECT_EQ(blank.lines()[1].count, 0u);
    EXPECT_FLOAT_EQ(blank.lines()[2].baseline, -33.0f);

    // The first line ends at 12 and fits; the second would end at 24, so it is dropped with
    // everything after it.
    s.height = 20;
    s.truncate = true;
    const TextLayout& cut = lay("a\nb\nc", s);
    EXPECT_EQ(cut.lines().size(), 1u);
    EXPECT_EQ(cut.glyphs().size(), 1u);
    EXPECT_TRUE(cut.truncated());
}

TEST_F(TextLayoutTest, MixedSizesShareTheTallestLineAndSpritesTakeTheirSize) {
    TextLayoutSettings s;
    s.width = 200;
    const TextLayout& mixed = lay("<size=20>A</size>b<sprite=0>c", s);
    ASSERT_EQ(mixed.lines().size(), 1u);
    // The size-20 run sets the line: 24 high, ascent 16, baseline 2 + 16 down.
    EXPECT_FLOAT_EQ(mixed.lines()[0].baseline, -18.0f);
    EXPECT_FLOAT_EQ(mixed.height(), 24.0f);
    ASSERT_EQ(mixed.glyphs().size(), 4u);
    // Pens add up across sizes: 12 for "A", 6 for "b", 10 for the sprite, so "c" starts at 28 and
    // ends at 34.
    EXPECT_FLOAT_EQ(mixed.glyphs()[1].pen.x, 12.0f);
    EXPECT_TRUE(mixed.glyphs()[2].sprite);
    EXPECT_FLOAT_EQ(mixed.glyphs()[2].advance, 10.0f); // square, text size
    EXPECT_FLOAT_EQ(mixed.glyphs()[3].pen.x, 28.0f);
    EXPECT_FLOAT_EQ(mixed.endPen().x, 34.0f);
}

TEST_F(TextLayoutTest, EndPenFollowsTheLastCharacter) {
    TextLayoutSettings s;
    s.width = 100;
    // The trailing space counts here, 3 * 6 = 18, although it does not count in a line's width.
    EXPECT_FLOAT_EQ(lay("ab ", s).endPen().x, 18.0f);
    // After a newline the pen is already on the next line, 9 + 12 = 21 down, though no character
    // stands there yet.
    EXPECT_FLOAT_EQ(lay("ab\n", s).endPen().y, -21.0f);
    const TextLayout& empty = lay("", s);
    EXPECT_TRUE(empty.lines().empty());
    EXPECT_FLOAT_EQ(empty.endPen().x, 0.0f);
    // Empty text has no lines, but the pen still rests on the baseline a first line would have.
    EXPECT_FLOAT_EQ(empty.endPen().y, -9.0f);
}

} // namespace
