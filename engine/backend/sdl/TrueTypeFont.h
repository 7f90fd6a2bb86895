#pragma once

#include "engine/ui/FontMetrics.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine::backend::sdl {

// Where a rasterised glyph's float box sits inside its whole-pixel bitmap.
struct GlyphBitmapBox {
    int x0 = 0; // bitmap box in pixels, y down from the baseline (stb_truetype's convention)
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// One TrueType face read with stb_truetype. Sizes are em sizes: a size of 32 maps the font's
// em square to 32 units. Glyph boxes are the outline's exact (unrounded) bounds, so the box
// FontMetrics hands the UI is the box a bitmap rendered from the same outline covers.
class TrueTypeFont {
public:
    // Throws std::runtime_error when the file cannot be read or is no TrueType font.
    explicit TrueTypeFont(const std::filesystem::path& file);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    float scaleFor(float size) const;
    // 0 when the font has no glyph for the code point (it draws the missing-glyph box).
    int glyphIndex(char32_t codepoint) const;
    ui::GlyphMetrics glyph(int glyphIndex, float size) const;
    float ascent(float size) const;
    float descent(float size) const;
    float lineHeight(float size) const;
    float kerning(int leftGlyph, int rightGlyph, float size) const;

    // The whole-pixel box of the glyph's bitmap at a pixel size, and the bitmap itself written
    // into `out` (stride bytes per row, one coverage byte per pixel).
    GlyphBitmapBox bitmapBox(int glyphIndex, float pixelSize) const;
    void rasterize(int glyphIndex, float pixelSize, std::uint8_t* out, int width, int height,
                   int stride) const;
    bool isBlank(int glyphIndex) const;

private:
    struct Face;
    std::vector<unsigned char> data_;
    std::unique_ptr<Face> face_;
};

} // namespace engine::backend::sdl
