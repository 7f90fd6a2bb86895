/*
 * Rasterizes glyphs into one shared pixel array and hands out their texture coordinates. glyph()
 * resolves the face and size, entry() looks up or renders the bitmap, and place() finds its spot
 * on the current shelf. When no spot is left, startOver() empties everything. A user must upload
 * the dirty rows before drawing, then call markClean(), and ask again for coordinates when
 * generation() changes.
 */
#include "engine/backend/sdl/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace engine::backend::sdl {

namespace {
constexpr int kPadding = 1; // empty pixels around each bitmap keep linear filtering clean
constexpr int kMaxPixelSize = 256;
} // namespace

GlyphAtlas::GlyphAtlas(const FontLibrary& fonts, int size)
    : fonts_(fonts), size_(size), pixels_(static_cast<std::size_t>(size) * size, 0) {
    entries_.reserve(512);
}

void GlyphAtlas::markClean() {
    dirtyBegin_ = dirtyEnd_ = 0;
}

// All rows become dirty because the cleared pixels must replace those uploaded before.
void GlyphAtlas::startOver() {
    entries_.clear();
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirtyBegin_ = 0;
    dirtyEnd_ = size_;
    ++generation_;
}

// Reserves a spot on the current shelf or opens the next one below. On false, x and y keep their
// values.
bool GlyphAtlas::place(int width, int height, int& x, int& y) {
    if (width + kPadding > size_ || height + kPadding > size_) {
        return false;
    }
    // In a 1024 atlas with the shelf filled to 1000, a width of 30 needs 1031 and moves to a new
    // shelf.
    if (shelfX_ + width + kPadding > size_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > size_) {
        return false;
    }
    // The first bitmap, 10 wide, gets x = 1 and moves the shelf to 11; the next gets x = 12,
    // leaving column 11 empty.
    x = shelfX_ + kPadding;
    y = shelfY_ + kPadding;
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height + kPadding);
    return true;
}

const GlyphAtlas::Entry& GlyphAtlas::entry(const TrueTypeFont& face, int glyph, int pixelSize) {
    Key key{&face, glyph, pixelSize};
    if (auto it = entries_.find(key); it != entries_.end()) {
        return it->second;
    }
    Entry e;
    e.box = face.bitmapBox(glyph, static_cast<float>(pixelSize));
    bool blank = face.isBlank(glyph) || e.box.width() <= 0 || e.box.height() <= 0;
    if (!blank && !place(e.box.width(), e.box.height(), e.x, e.y)) {
        // This drops the entries too, so references from earlier calls die; glyph() returns a copy
        // of the coordinates for that reason.
        startOver();
        blank = !place(e.box.width(), e.box.height(), e.x, e.y); // larger than the atlas
    }
    if (!blank) {
        face.rasterize(glyph, static_cast<float>(pixelSize), &pixels_[e.y * size_ + e.x],
                       e.box.width(), e.box.height(), size_);
        // An end of 0 means clean, in which case the old begin must not take part in the minimum.
        dirtyBegin_ = dirtyEnd_ == 0 ? e.y : std::min(dirtyBegin_, e.y);
        dirtyEnd_ = std::max(dirtyEnd_, e.y + e.box.height());
        // The exact outline box at this size, placed within the whole-pixel bitmap.
        ui::GlyphMetrics exact = face.glyph(glyph, static_cast<float>(pixelSize));
        float inv = 1.0f / static_cast<float>(size_);
        // These put the glyph origin in atlas pixels. Outline y grows upward and rows grow
        // downward, hence the subtraction: a bitmap at row 50 with y0 = -12 has its baseline at
        // 62, and yMax = 11.6 lands at 50.4.
        float x = static_cast<float>(e.x - e.box.x0);
        float y = static_cast<float>(e.y - e.box.y0);
        e.uv.uvMin = {(x + exact.box.xMin()) * inv, (y - exact.box.yMax()) * inv};
        e.uv.uvMax = {(x + exact.box.xMax()) * inv, (y - exact.box.yMin()) * inv};
        e.uv.blank = false;
    }
    // Blank glyphs are stored as well, so they are not examined again.
    return entries_.emplace(key, e).first->second;
}

AtlasGlyph GlyphAtlas::glyph(std::string_view font, char32_t codepoint, float pixelSize,
                             bool bold) {
    const TrueTypeFont& face = fonts_.face(font, bold);
    // 13.6 becomes 14, 0.2 becomes 1 and 300 becomes 256; a larger glyph then stretches the
    // 256-pixel bitmap.
    int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, kMaxPixelSize);
    return entry(face, face.glyphIndex(codepoint), px).uv;
}

} // namespace engine::backend::sdl
