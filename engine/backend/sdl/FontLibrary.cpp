/*
 * Turns font keys into pairs of loaded faces and answers the UI's text measurements from them.
 * Every query goes through face(), which takes a pair from faces() and picks the weight; a key
 * seen for the first time is loaded there and cached. The cache is mutable and has no lock, so
 * even the const queries must not run concurrently.
 */
#include "engine/backend/sdl/FontLibrary.h"

#include "engine/log/Log.h"

namespace engine::backend::sdl {

FontLibrary::FontLibrary(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {
    // Nothing is caught here, so a failure ends construction; later fallbacks can then rely on a
    // complete default pair.
    default_ = load(root_ / kDefaultFont);
}

FontLibrary::Faces FontLibrary::load(const std::filesystem::path& regular) const {
    Faces faces;
    faces.regular = std::make_shared<TrueTypeFont>(regular);
    std::filesystem::path bold = regular;
    // "fonts/Title.ttf" gives "fonts/Title-Bold.ttf" in the same folder.
    bold.replace_filename(regular.stem().string() + "-Bold" + regular.extension().string());
    // With an error code, a failed lookup counts as no bold file instead of throwing.
    std::error_code error;
    faces.bold =
        std::filesystem::exists(bold, error) ? std::make_shared<TrueTypeFont>(bold) : faces.regular;
    return faces;
}

const FontLibrary::Faces& FontLibrary::faces(std::string_view key) const {
    if (key.empty()) {
        return default_;
    }
    if (auto it = byKey_.find(key); it != byKey_.end()) {
        return it->second;
    }
    std::filesystem::path file(key);
    if (file.is_relative()) {
        file = root_ / file;
    }
    // Starting from the default pair keeps both pointers set when load() throws, even if just the
    // bold file failed.
    Faces faces = default_;
    try {
        faces = load(file);
    } catch (const std::exception& error) {
        log::Log::warning("font '{}': {}; drawing it with the default font", key, error.what());
    }
    // A fallback is cached under its key too, so the file is not tried again and the warning is
    // not repeated. Map nodes stay put on rehash, so returned references survive later inserts.
    return byKey_.emplace(std::string(key), std::move(faces)).first->second;
}

const TrueTypeFont& FontLibrary::face(std::string_view key, bool bold) const {
    const Faces& f = faces(key);
    return bold ? *f.bold : *f.regular;
}

ui::GlyphMetrics FontLibrary::glyph(std::string_view font, char32_t codepoint, float size,
                                    bool bold) const {
    const TrueTypeFont& f = face(font, bold);
    if (codepoint == U'\t') {
        // A tab is four spaces wide: a space advance of 5 becomes 20.
        ui::GlyphMetrics tab = f.glyph(f.glyphIndex(U' '), size);
        tab.advance *= 4.0f;
        return tab;
    }
    if (codepoint < U' ' || codepoint == 0x7F) {
        return {}; // other control characters take no room
    }
    return f.glyph(f.glyphIndex(codepoint), size);
}

float FontLibrary::ascent(std::string_view font, float size) const {
    return face(font, false).ascent(size);
}

float FontLibrary::descent(std::string_view font, float size) const {
    return face(font, false).descent(size);
}

float FontLibrary::lineHeight(std::string_view font, float size) const {
    return face(font, false).lineHeight(size);
}

float FontLibrary::kerning(std::string_view font, char32_t left, char32_t right, float size) const {
    const TrueTypeFont& f = face(font, false);
    return f.kerning(f.glyphIndex(left), f.glyphIndex(right), size);
}

} // namespace engine::backend::sdl
