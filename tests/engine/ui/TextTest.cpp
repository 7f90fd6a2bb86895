/*
 * Checks that a text component keeps its font size, layout and caret up to date as its properties,
 * rectangle or font metrics change. Tests create a component under a screen canvas, change one
 * thing, and read results without asking for a new layout. Font metrics are installed globally, so
 * the fixture puts the default back after each test.
 */
#include "engine/ui/Text.h"

#include "UiFixture.h"
#include "engine/ui/ApproximateFontMetrics.h"
#include "engine/ui/FontMetrics.h"

#include <gtest/gtest.h>

using engine::ui::FontMetrics;
using engine::ui::GlyphMetrics;
using engine::ui::Text;

namespace {

// Every glyph a square as wide as the size: makes a change of metrics visible.
class WideMetrics final : public FontMetrics {
public:
    // The advance equals the size, so at size 10 a character takes 10 instead of the 6 of the
    // approximate metrics.
    GlyphMetrics glyph(std::string_view, char32_t, float size, bool) const override {
        return {size, {0, 0, size, size}};
    }
    float ascent(std::string_view, float size) const override { return size; }
    float descent(std::string_view, float) const override { return 0.0f; }
    float lineHeight(std::string_view, float size) const override { return size; }
};

class TextTest : public engine::testing::UiFixture {
protected:
    TextTest() : canvas(makeCanvas()) {}
    // Installing null brings the default metrics back, so a test's own metrics object is not used
    // after that test has ended.
    ~TextTest() override { FontMetrics::install(nullptr); }

    Text& makeText(engine::math::Rect rect, const char* content, float size) {
        auto& r = makeRect("Text", canvas.transform(), rect);
        auto& text = r.sceneObject().addComponent<Text>();
        text.setText(content);
        text.setFontSize(size);
        return text;
    }

    engine::ui::Canvas& canvas;
};

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    Text& text = makeText({0, 0, 60, 20}, "abcdefghij", 30);
    text.setBestFit(true);
    text.setMinSize(4);
    text.setMaxSize(40);
    // At 10 the ten characters (6 each) fill one line 12 high; at 11 they wrap to 26.4.
    EXPECT_FLOAT_EQ(text.resolvedFontSize(), 10.0f);
    // The draw list must carry the fitted size too, not the font size of 30. At scale factor 1 a
    // canvas unit is a pixel, so the value is the same.
    const auto& list = drawList();
    EXPECT_FLOAT_EQ(list.glyphs(*list.itemsFrom(text.id()).front())[0].pixelSize, 10.0f);

    // At 8 the text would have room to grow, but the maximum caps it. Switching best fit off
    // returns to the 30 set at the start.
    text.setMaxSize(8);
    EXPECT_FLOAT_EQ(text.resolvedFontSize(), 8.0f);
    text.setBestFit(false);
    EXPECT_FLOAT_EQ(text.resolvedFontSize(), 30.0f);
}

TEST_F(TextTest, LayoutFollowsTextRectangleAndMetricsChanges) {
    Text& text = makeText({0, 0, 100, 50}, "abcd", 10);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 24.0f);
    EXPECT_FLOAT_EQ(text.layout().lines().size(), 1.0f);
    text.setText("abcd abcd");
    EXPECT_FLOAT_EQ(text.preferredWidth(), 54.0f);
    // Five characters fit in 30, so the nine now wrap after the space into two lines of 12.
    text.rectTransform()->setSizeDelta({30, 50});
    EXPECT_EQ(text.layout().lines().size(), 2u);
    EXPECT_FLOAT_EQ(text.preferredHeight(), 24.0f);

    const WideMetrics wide;
    // Nothing is changed on the text itself: it has to notice the new metrics on its own.
    // Preferred width ignores wrapping, so nine characters of 10 give 90 in a rectangle 30 wide.
    FontMetrics::install(&wide);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 90.0f);
    // "abc", "d " (the next word does not fit after it), "abc", "d".
    EXPECT_EQ(text.layout().lines().size(), 4u);
    FontMetrics::install(nullptr);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 54.0f);
}

TEST_F(TextTest, RichTextCanBeTurnedOffAndTheCaretFollowsTheText) {
    Text& text = makeText({0, 0, 200, 50}, "<b>x</b>", 10);
    EXPECT_EQ(text.runs().size(), 1u);
    EXPECT_TRUE(text.runs()[0].style.bold);
    // The tags now count as characters, so the text is eight characters long instead of one.
    text.setRichText(false);
    EXPECT_EQ(text.runs()[0].text, "<b>x</b>");
    // Local space, pivot at the lower-left: the top-left is (0, 50); eight characters, the
    // baseline 9 down.
    const auto caret = text.endCaretPosition();
    // Eight characters of 6 put the caret at 48, and 9 below the top at 50 gives 41.
    EXPECT_FLOAT_EQ(caret.x, 48.0f);
    EXPECT_FLOAT_EQ(caret.y, 41.0f);
}

} // namespace
