#pragma once

#include "engine/backend/sdl/TrueTypeFont.h"
#include "engine/ui/FontMetrics.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::backend::sdl {

// The fonts the UI names, read from TrueType files, and the UI's FontMetrics over them, so
// that text laid out by the UI and the glyph bitmaps the renderer draws come from the same
// outlines.
//
// Font keys (ui::Font::key()): the empty key is the bundled default font
// (<assets>/fonts/DejaVuSans.ttf, bold DejaVuSans-Bold.ttf); any other key is a TrueType file,
// relative to the asset folder unless absolute. A bold face is "<name>-Bold.ttf" next to the
// regular one when it exists, else the regular face. A file that cannot be read falls back to
// the default font with one warning. Faces load on first use and stay loaded.
class FontLibrary final : public ui::FontMetrics {
public:
    static constexpr std::string_view kDefaultFont = "fonts/DejaVuSans.ttf";

    // Throws std::runtime_error when the default font cannot be read.
    explicit FontLibrary(std::filesystem::path assetsRoot);

    // The face drawn for a key and weight (never null).
    const TrueTypeFont& face(std::string_view key, bool bold) const;

    ui::GlyphMetrics glyph(std::string_view font, char32_t codepoint, float size,
                           bool bold) const override;
    float ascent(std::string_view font, float size) const override;
    float descent(std::string_view font, float size) const override;
    float lineHeight(std::string_view font, float size) const override;
    float kerning(std::string_view font, char32_t left, char32_t right, float size) const override;

private:
    struct Faces {
        std::shared_ptr<TrueTypeFont> regular;
        std::shared_ptr<TrueTypeFont> bold;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };

    const Faces& faces(std::string_view key) const;
    Faces load(const std::filesystem::path& regular) const;

    std::filesystem::path root_;
    Faces default_;
    mutable std::unordered_map<std::string, Faces, KeyHash, std::equal_to<>> byKey_;
};

} // namespace engine::backend::sdl
