/*
 * Checks the font metrics and the glyph atlas built on top of them, using the fonts in the source
 * tree. The first tests cover sizes, spacing and what happens when a font cannot be read. The
 * atlas tests then compare its texture boxes with the library's metrics, and check caching and
 * what happens when space runs out.
 */
#include "engine/backend/sdl/FontLibrary.h"

#include "engine/backend/sdl/GlyphAtlas.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace engine::backend::sdl {
namespace {

// Built from a path fixed at compile time, so the tests do not depend on the working directory.
std::string assets() {
    return std::string(CLIMB_SOURCE_DIR) + "/assets";
}

TEST(FontLibraryTest, MetricsComeFromTheFont) {
    FontLibrary fonts(assets());
    ui::GlyphMetrics i = fonts.glyph("", U'i', 32, false);
    ui::GlyphMetrics w = fonts.glyph("", U'W', 32, false);
    ui::GlyphMetrics boldW = fonts.glyph("", U'W', 32, true);
    ui::GlyphMetrics space = fonts.glyph("", U' ', 32, false);
    EXPECT_LT(i.advance, w.advance * 0.5f); // proportional, not the monospace stand-in
    EXPECT_GT(boldW.advance, w.advance);    // the bold face is its own
    EXPECT_GT(space.advance, 0.0f);
    EXPECT_EQ(space.box.width, 0.0f);
    EXPECT_GT(w.box.height, 0.0f);
    // Advances scale linearly with size, so 64 gives exactly twice the value at 32.
    EXPECT_FLOAT_EQ(fonts.glyph("", U'W', 64, false).advance, 2.0f * w.advance);
    float ascent = fonts.ascent("", 32);
    float descent = fonts.descent("", 32);
    EXPECT_GT(ascent, 0.0f);
    EXPECT_LT(descent, 0.0f);
    // Descent is negative, so subtracting it adds the part below the baseline. A line may be
    // taller than that sum but not shorter.
    EXPECT_GE(fonts.lineHeight("", 32), ascent - descent);
    EXPECT_EQ(fonts.glyph("", U'\t', 32, false).advance, 4.0f * space.advance);
    EXPECT_EQ(fonts.glyph("", U'\n', 32, false).advance, 0.0f);
}

TEST(FontLibraryTest, UnreadableFontFallsBackToDefaultOnce) {
    FontLibrary fonts(assets());
    // Has to exist before the first lookup, or the message would be missed.
    log::ScopedLogCapture capture;
    float fallback = fonts.glyph("fonts/Missing.ttf", U'W', 32, false).advance;
    fonts.glyph("fonts/Missing.ttf", U'A', 32, false);
    EXPECT_FLOAT_EQ(fallback, fonts.glyph("", U'W', 32, false).advance);
    // Two different characters were asked of the missing font, yet there is one entry: the failure
    // is reported per font, not per glyph.
    EXPECT_EQ(capture.entries().size(), 1u);
}

TEST(FontLibraryTest, MissingDefaultFontThrows) {
    EXPECT_THROW(FontLibrary("/nonexistent"), std::runtime_error);
}

// The atlas hands out texture coordinates spanning exactly the metrics box at the size drawn.
TEST(GlyphAtlasTest, TextureBoxMatchesMetricsBox) {
    FontLibrary fonts(assets());
    GlyphAtlas atlas(fonts, 256);
    for (char32_t c : {U'A', U'g', U'W', U'.'}) {
        for (float size : {12.0f, 33.0f}) {
            ui::GlyphMetrics metrics = fonts.glyph("", c, size, false);
            AtlasGlyph glyph = atlas.glyph("", c, size, false);
            ASSERT_FALSE(glyph.blank);
            // Texture coordinates are fractions of the atlas side, so multiplying by 256 turns
            // them back into pixels.
            EXPECT_NEAR((glyph.uvMax.x - glyph.uvMin.x) * 256.0f, metrics.box.width, 1e-3f);
            EXPECT_NEAR((glyph.uvMax.y - glyph.uvMin.y) * 256.0f, metrics.box.height, 1e-3f);
        }
    }
    int count = atlas.glyphCount();
    atlas.glyph("", U'A', 12.2f, false); // same whole pixel size: cached
    EXPECT_EQ(atlas.glyphCount(), count);
    EXPECT_TRUE(atlas.glyph("", U' ', 20, false).blank);
}

TEST(GlyphAtlasTest, StartsOverWhenFull) {
    FontLibrary fonts(assets());
    // Far too small for 26 letters at size 60, so the loop must make the atlas start over at least
    // once.
    GlyphAtlas atlas(fonts, 128);
    std::uint32_t generation = atlas.generation();
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        EXPECT_FALSE(atlas.glyph("", c, 60, false).blank);
    }
    EXPECT_GT(atlas.generation(), generation);
    // Fewer than the 26 letters requested, because starting over drops the earlier ones.
    EXPECT_LT(atlas.glyphCount(), 26);
    // A glyph that could never fit comes back blank instead of throwing.
    EXPECT_TRUE(atlas.glyph("", U'W', 250, false).blank); // larger than the atlas
}

} // namespace
} // namespace engine::backend::sdl
