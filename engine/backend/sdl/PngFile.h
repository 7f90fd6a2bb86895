#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::backend::sdl {

// An 8-bit RGBA image, rows from the top.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4

    const std::uint8_t* at(int x, int y) const {
        return &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// PNG files through stb_image_write / stb_image. Both return false on failure (no throw).
bool writePng(const std::filesystem::path& file, const RgbaImage& image);
bool readPng(const std::filesystem::path& file, RgbaImage& image);

} // namespace engine::backend::sdl
