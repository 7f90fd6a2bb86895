/*
 * Runs the rich text parser over a table of sources and compares the resulting runs with expected
 * ones, then checks how it treats memory. Small builders make an expected run from the base style
 * and change what a tag should change. The table test feeds each source to the parser and hands
 * the result to one comparison function. A separate test covers a different base style, views into
 * the source and reuse of the caller's vector.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::math::Color;
using engine::ui::parseRichText;
using engine::ui::TextRun;
using engine::ui::TextRunKind;
using engine::ui::TextStyle;

namespace {

// The defaults in Expected repeat these values, so a change here has to be made there as well.
// Percent sizes in the table are also worked out from this 20.
const TextStyle kBase{20.0f, false, false, Color::white};

// What a run is expected to be; sizes and colours only where they differ from the base.
struct Expected {
    std::string text;
    float size = 20.0f;
    bool bold = false;
    bool italic = false;
    Color color = Color::white;
    // Tells a colour set by a tag from one inherited from the base style, which comparing colours
    // alone could not do.
    bool colorTagged = false;
    // Stays -1 for a sprite given by name, and the parser must report the same. A sprite given by
    // index is likewise expected to have an empty name.
    int spriteIndex = -1;
    std::string spriteName;
    bool sprite = false;
};

Expected text(std::string t) {
    return Expected{std::move(t)};
}
Expected bold(std::string t) {
    Expected e{std::move(t)};
    e.bold = true;
    return e;
}
Expected sized(std::string t, float size) {
    Expected e{std::move(t)};
    e.size = size;
    return e;
}
Expected colored(std::string t, Color c) {
    Expected e{std::move(t)};
    e.color = c;
    e.colorTagged = true;
    return e;
}
Expected spriteAt(int index) {
    Expected e;
    e.sprite = true;
    e.spriteIndex = index;
    return e;
}
Expected spriteNamed(std::string name) {
    Expected e;
    e.sprite = true;
    e.spriteName = std::move(name);
    return e;
}

struct Case {
    const char* name;
    std::string source;
    std::vector<Expected> runs;
};

// The ASSERT on the count leaves this function alone, so the indexing below stays in range while
// the caller's loop goes on to its next case.
void expectRuns(const std::vector<TextRun>& actual, const std::vector<Expected>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "run " << i);
        const TextRun& run = actual[i];
        const Expected& e = expected[i];
        // The kind decides which fields are compared: index and name for a sprite, the characters
        // for text. The style checks further down apply to both, because a sprite takes its size
        // from the tags around it.
        EXPECT_EQ(run.kind == TextRunKind::Sprite, e.sprite);
        if (e.sprite) {
            EXPECT_EQ(run.spriteIndex, e.spriteIndex);
            EXPECT_EQ(run.spriteName, e.spriteName);
        } else {
            EXPECT_EQ(run.text, e.text);
        }
        EXPECT_FLOAT_EQ(run.style.size, e.size);
        EXPECT_EQ(run.style.bold, e.bold);
        EXPECT_EQ(run.style.italic, e.italic);
        // Hex channels are divided by 255, so colours are compared with a tolerance.
        EXPECT_TRUE(approximatelyEqual(run.style.color, e.color, 1e-3f))
            << run.style.color.toHex() << " vs " << e.color.toHex();
        EXPECT_EQ(run.colorTagged, e.colorTagged);
    }
}

TEST(RichText, ParsesTagsIntoRuns) {
    // Runs that combine several attributes are put together here, since each builder changes one
    // attribute.
    Expected boldItalic = bold("both");
    boldItalic.italic = true;
    Expected nested = colored("big red", Color::red);
    nested.size = 40.0f;
    Expected boldRed = colored("x", Color::red);
    boldRed.bold = true;
    Expected iconSized = spriteNamed("error");
    iconSized.size = 10.0f;

    // A tag that cannot be understood stays in the text as written and joins its neighbours in a
    // single run. With a bad colour the closing tag stays too, because nothing was opened for it
    // to close. In "<b<b>x" the second bracket makes the first "<b" plain text, and the complete
    // tag after it still works.
    const Case cases[] = {
        {"plain", "hello world", {text("hello world")}},
        {"empty", "", {}},
        {"bold in the middle", "a <b>b</b> c", {text("a "), bold("b"), text(" c")}},
        {"tag names ignore case", "<B>x</B>", {bold("x")}},
        {"bold and italic", "<b><i>both</i></b>", {boldItalic}},
        {"size", "<size=30>big</size> small", {sized("big", 30), text(" small")}},
        {"size in percent and px",
         "<size=50%>half</size><size=12px>twelve</size>",
         {sized("half", 10), sized("twelve", 12)}},
        {"nested sizes",
         "<size=30>a<size=40>b</size>c</size>",
         {sized("a", 30), sized("b", 40), sized("c", 30)}},
        {"hex colour", "<color=#FF0000>red</color>", {colored("red", Color::red)}},
        {"hex colour with alpha",
         "<color=#00FF0080>g</color>",
         {colored("g", Color{0, 1, 0, 128.0f / 255.0f})}},
        {"short hex", "<color=#00f>b</color>", {colored("b", Color::blue)}},
        {"named colour, quoted",
         "<color=\"yellow\">y</color><color=Orange>o</color>",
         {colored("y", Color::yellow), colored("o", Color{1, 165.0f / 255.0f, 0})}},
        {"nested colour and size", "<size=40><color=red>big red</color></size>", {nested}},
        {"bold inside colour", "<color=red><b>x</b></color>", {boldRed}},
        {"closing ends its own kind",
         "<b>1<size=30>2</b>3</size>",
         {bold("1"),
          [] {
              // Still inside both tags here. The </b> that follows ends bold but leaves the later
              // size tag open, so "3" is not bold and has size 30.
              Expected e = bold("2");
              e.size = 30;
              return e;
          }(),
          sized("3", 30)}},
        {"unclosed tag lasts to the end", "<b>open", {bold("open")}},
        {"sprite by index", "a<sprite=3>b", {text("a"), spriteAt(3), text("b")}},
        {"sprite by name",
         "<sprite name=\"warning\"> done",
         {spriteNamed("warning"), text(" done")}},
        {"sprite name unquoted, sized", "<size=10><sprite name=error></size>", {iconSized}},
        {"sprite index attribute", "<sprite index=2>", {spriteAt(2)}},
        {"unknown tag stays", "<u>x</u>", {text("<u>x</u>")}},
        {"bad size stays", "<size=abc>x", {text("<size=abc>x")}},
        {"bad colour stays", "<color=#12>x</color>", {text("<color=#12>x</color>")}},
        {"unknown colour name stays", "<color=mauve>x", {text("<color=mauve>x")}},
        {"closing with nothing open stays", "a</b>c", {text("a</b>c")}},
        {"lone angle brackets stay", "1 < 2 > 0 <", {text("1 < 2 > 0 <")}},
        {"tag broken by another bracket", "<b<b>x", {text("<b"), bold("x")}},
        {"sprite without index or name stays", "<sprite>", {text("<sprite>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRuns(parseRichText(c.source, kBase), c.runs);
    }
}

TEST(RichText, BaseStyleAppliesOutsideTagsAndRunsViewTheSource) {
    // The runs point into this string, so it has to outlive them.
    const std::string source = "x<size=200%>y</size>";
    const TextStyle base{12.0f, true, false, Color::gray};
    const auto runs = parseRichText(source, base);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].style.bold);
    EXPECT_EQ(runs[0].style.color, Color::gray);
    // A percentage refers to the base size: 200% of 12 is 24.
    EXPECT_FLOAT_EQ(runs[1].style.size, 24.0f);
    // Views into the source, no copies.
    EXPECT_EQ(runs[1].text.data(), source.data() + source.find('y'));

    std::vector<TextRun> reused;
    // Room for more runs than the text produces, so filling the vector needs no reallocation. An
    // unchanged data pointer then shows that the parser wrote into the caller's storage.
    reused.reserve(8);
    const auto* storage = reused.data();
    parseRichText("<b>a</b>b", base, reused);
    EXPECT_EQ(reused.size(), 2u);
    EXPECT_EQ(reused.data(), storage);
}

} // namespace
