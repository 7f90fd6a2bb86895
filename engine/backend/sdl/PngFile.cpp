/*
 * Saves and loads RGBA images as PNG through stb, which reports failure by return value; a failed
 * load leaves the caller's image untouched.
 */
#include "engine/backend/sdl/PngFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine::backend::sdl {

bool writePng(const std::filesystem::path& file, const RgbaImage& image) {
    // stb gets only a pointer, so a short buffer would be read past its end; 2 by 3 pixels need
    // exactly 24 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        return false;
    }
    std::error_code error;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    return stbi_write_png(file.c_str(), image.width, image.height, 4, image.pixels.data(),
                          image.width * 4) != 0;
}

bool readPng(const std::filesystem::path& file, RgbaImage& image) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The flip flag is state kept inside stb, so it is reset to keep rows from the top.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        return false;
    }
    image.width = width;
    image.height = height;
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

} // namespace engine::backend::sdl
