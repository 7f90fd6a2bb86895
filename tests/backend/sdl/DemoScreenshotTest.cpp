#include "engine/backend/sdl/PngFile.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace engine::backend::sdl {
namespace {

// Run by ctest after `climb --screenshot` rendered the presentation demo (the file is named by
// CLIMB_DEMO_SCREENSHOT): the picture holds a scene, not one flat colour.
TEST(DemoScreenshotTest, IsNotUniform) {
    const char* file = std::getenv("CLIMB_DEMO_SCREENSHOT");
    if (file == nullptr || *file == '\0') {
        GTEST_SKIP() << "CLIMB_DEMO_SCREENSHOT not set";
    }
    RgbaImage image;
    ASSERT_TRUE(readPng(file, image)) << file;
    EXPECT_EQ(image.width, 720);
    EXPECT_EQ(image.height, 1280);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.height; y += 8) {
        for (int x = 0; x < image.width; x += 8) {
            const std::uint8_t* p = image.at(x, y);
            colours.insert(static_cast<std::uint32_t>(p[0] >> 3) << 10 |
                           static_cast<std::uint32_t>(p[1] >> 3) << 5 | (p[2] >> 3));
        }
    }
    EXPECT_GT(colours.size(), 50u);
}

} // namespace
} // namespace engine::backend::sdl
