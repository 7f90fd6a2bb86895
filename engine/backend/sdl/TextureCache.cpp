/*
 * Decodes image files with stb_image into mipmapped GL textures and keeps one result per name.
 * get() answers from byName_ and goes to load() on a miss; a failed load is kept too, as the
 * shared white texture. The constructor, get() on a miss and the destructor make GL calls, so the
 * context must be current for them and outlive the cache.
 */
#include "engine/backend/sdl/TextureCache.h"

#include "engine/log/Log.h"

#include <stb_image.h>

namespace engine::backend::sdl {

namespace {

GLuint makeTexture(int width, int height, const unsigned char* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // This filter reads mipmaps, so the texture stays incomplete until glGenerateMipmap has run,
    // which in turn needs level 0 uploaded first.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

} // namespace

TextureCache::TextureCache(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = makeTexture(1, 1, white);
}

TextureCache::~TextureCache() {
    for (auto& [name, texture] : byName_) {
        // Names that failed to load map to white_, which is deleted once, after the loop.
        if (texture != white_) {
            glDeleteTextures(1, &texture);
        }
    }
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::get(std::string_view name) {
    if (name.empty()) {
        return white_;
    }
    if (auto it = byName_.find(name); it != byName_.end()) {
        return it->second;
    }
    GLuint texture = load(name);
    byName_.emplace(std::string(name), texture);
    return texture;
}

GLuint TextureCache::load(std::string_view name) {
    for (std::filesystem::path file : {root_ / name, root_ / (std::string(name) + ".png")}) {
        int width = 0;
        int height = 0;
        int channels = 0;
        // Our texture coordinates have v up from the bottom row; GL's first row is the bottom.
        stbi_set_flip_vertically_on_load(1);
        // The final 4 makes stb_image return RGBA whatever the file holds, matching the upload
        // format; channels receives the file's own count.
        unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
        if (pixels != nullptr) {
            GLuint texture = makeTexture(width, height, pixels);
            stbi_image_free(pixels);
            return texture;
        }
    }
    log::Log::warning("texture '{}' not found under {}; drawing white", name, root_.string());
    return white_;
}

} // namespace engine::backend::sdl
