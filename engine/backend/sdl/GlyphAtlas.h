#pragma once

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::backend::sdl {

// Where one glyph's exact box lies in the atlas, in texture coordinates (u right, v down the
// rows of pixels() from its first row).
struct AtlasGlyph {
    math::Vector2 uvMin; // left, top of the glyph box
    math::Vector2 uvMax; // right, bottom
    bool blank = true;   // nothing to draw
};

// A coverage (one byte per pixel) atlas of glyph bitmaps, rendered on first use per face,
// glyph and whole pixel size, packed in shelves. The renderer uploads the changed rows.
// When the atlas is full it starts over; glyphs asked for after that are rendered again.
class GlyphAtlas {
public:
    explicit GlyphAtlas(const FontLibrary& fonts, int size = 1024);

    // The glyph to draw for a UI glyph of that font key, code point, pixel size and weight.
    // The texture coordinates cover exactly the box FontLibrary::glyph reports, so the UI's
    // quad maps the bitmap without stretching it out of place.
    AtlasGlyph glyph(std::string_view font, char32_t codepoint, float pixelSize, bool bold);

    int size() const { return size_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }
    // Rows changed since the last markClean() ([dirtyBegin, dirtyEnd)); empty when clean.
    int dirtyBegin() const { return dirtyBegin_; }
    int dirtyEnd() const { return dirtyEnd_; }
    void markClean();
    // Bumped when the atlas starts over: texture coordinates handed out before are stale.
    std::uint32_t generation() const { return generation_; }
    int glyphCount() const { return static_cast<int>(entries_.size()); }

private:
    struct Key {
        const TrueTypeFont* face;
        int glyph;
        int pixelSize;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::size_t h = std::hash<const void*>{}(k.face);
            h ^= static_cast<std::size_t>(k.glyph) * 0x9E3779B97F4A7C15ull;
            h ^= static_cast<std::size_t>(k.pixelSize) << 40;
            return h;
        }
    };
    struct Entry {
        int x = 0; // bitmap's top-left in the atlas
        int y = 0;
        GlyphBitmapBox box;
        AtlasGlyph uv;
    };

    const Entry& entry(const TrueTypeFont& face, int glyph, int pixelSize);
    bool place(int width, int height, int& x, int& y);
    void startOver();

    const FontLibrary& fonts_;
    int size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    int dirtyBegin_ = 0;
    int dirtyEnd_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine::backend::sdl
