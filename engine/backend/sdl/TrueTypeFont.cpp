/*
 * Loads a whole font file into memory and answers metric and bitmap queries through stb_truetype.
 * Metrics are font units times scaleFor(), with y up from the baseline, while bitmap boxes are
 * whole pixels with y down. Nothing is cached, so callers can mix sizes freely.
 */
#include "engine/backend/sdl/TrueTypeFont.h"

#include <fmt/core.h>
#include <fstream>
#include <iterator>
#include <stb_truetype.h>
#include <stdexcept>

namespace engine::backend::sdl {

struct TrueTypeFont::Face {
    stbtt_fontinfo info{};
    float ascent = 0.0f; // font units
    float descent = 0.0f;
    float lineGap = 0.0f;
};

TrueTypeFont::TrueTypeFont(const std::filesystem::path& file) : face_(std::make_unique<Face>()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error(fmt::format("cannot read font {}", file.string()));
    }
    // stb_truetype keeps a pointer to these bytes, not a copy, so data_ must not change or move
    // while face_ is in use.
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = stbtt_GetFontOffsetForIndex(data_.data(), 0);
    if (data_.empty() || offset < 0 || stbtt_InitFont(&face_->info, data_.data(), offset) == 0) {
        throw std::runtime_error(fmt::format("{} is not a TrueType font", file.string()));
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&face_->info, &ascent, &descent, &lineGap);
    face_->ascent = static_cast<float>(ascent);
    face_->descent = static_cast<float>(descent);
    face_->lineGap = static_cast<float>(lineGap);
}

// Defined here because unique_ptr needs the complete Face to delete it.
TrueTypeFont::~TrueTypeFont() = default;

// Size divided by the font's units per em: with 1000 units, size 32 gives 0.032.
float TrueTypeFont::scaleFor(float size) const {
    return stbtt_ScaleForMappingEmToPixels(&face_->info, size);
}

int TrueTypeFont::glyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
}

bool TrueTypeFont::isBlank(int glyphIndex) const {
    return stbtt_IsGlyphEmpty(&face_->info, glyphIndex) != 0;
}

ui::GlyphMetrics TrueTypeFont::glyph(int glyphIndex, float size) const {
    float scale = scaleFor(size);
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyphIndex, &advance, &bearing);
    ui::GlyphMetrics metrics;
    metrics.advance = static_cast<float>(advance) * scale;
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    // A blank glyph, such as a space, has an advance but no outline, so its box stays as
    // constructed.
    if (!isBlank(glyphIndex) && stbtt_GetGlyphBox(&face_->info, glyphIndex, &x0, &y0, &x1, &y1)) {
        metrics.box =
            math::Rect::minMaxRect(static_cast<float>(x0) * scale, static_cast<float>(y0) * scale,
                                   static_cast<float>(x1) * scale, static_cast<float>(y1) * scale);
    }
    return metrics;
}

float TrueTypeFont::ascent(float size) const {
    return face_->ascent * scaleFor(size);
}

float TrueTypeFont::descent(float size) const {
    return face_->descent * scaleFor(size);
}

float TrueTypeFont::lineHeight(float size) const {
    // Descent is negative below the baseline, so subtracting it adds height. Ascent 800, descent
    // -200 and gap 100 at scale 0.032 give 1100 * 0.032 = 35.2.
    return (face_->ascent - face_->descent + face_->lineGap) * scaleFor(size);
}

float TrueTypeFont::kerning(int leftGlyph, int rightGlyph, float size) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, leftGlyph, rightGlyph)) *
           scaleFor(size);
}

GlyphBitmapBox TrueTypeFont::bitmapBox(int glyphIndex, float pixelSize) const {
    float scale = scaleFor(pixelSize);
    GlyphBitmapBox box;
    // Rounds outwards and flips y: a scaled outline from y -2.3 to 10.6 becomes y0 = -11 and y1 =
    // 3, a bitmap of 14 rows.
    stbtt_GetGlyphBitmapBox(&face_->info, glyphIndex, scale, scale, &box.x0, &box.y0, &box.x1,
                            &box.y1);
    return box;
}

// Width and height should come from bitmapBox() for the same glyph and size, as a smaller area
// cuts the glyph off. Rows are written top first.
void TrueTypeFont::rasterize(int glyphIndex, float pixelSize, std::uint8_t* out, int width,
                             int height, int stride) const {
    float scale = scaleFor(pixelSize);
    stbtt_MakeGlyphBitmap(&face_->info, out, width, height, stride, scale, scale, glyphIndex);
}

} // namespace engine::backend::sdl
