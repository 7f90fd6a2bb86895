#pragma once

#include <epoxy/gl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::backend::sdl {

// Textures by the names materials and sprites give: an image file (PNG or JPEG) under the
// asset folder, tried as named, then with ".png". Name "" is a 1x1 white texture (plain
// colour). A name that does not load draws white, with one warning. Loads once per name.
class TextureCache {
public:
    explicit TextureCache(std::filesystem::path assetsRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint get(std::string_view name);
    GLuint white() const { return white_; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    GLuint load(std::string_view name);

    std::filesystem::path root_;
    GLuint white_ = 0;
    std::unordered_map<std::string, GLuint, NameHash, std::equal_to<>> byName_;
};

} // namespace engine::backend::sdl
