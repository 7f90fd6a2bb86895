#include "engine/backend/sdl/PngFile.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>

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

// Run by ctest after the advertisement demo rendered its two panels from scripted taps: each
// picture shows its panel's own colours where they are, and the panel hides the demo's buttons.
struct PanelProbe {
    const char* name;
    const char* screenshotVariable;
    const char* what;
    int x, y; // from the top left
    std::uint8_t r, g, b;
};

void PrintTo(const PanelProbe& probe, std::ostream* out) {
    *out << probe.name;
}

class AdsPanelScreenshotTest : public testing::TestWithParam<PanelProbe> {};

TEST_P(AdsPanelScreenshotTest, ShowsThePanel) {
    const PanelProbe& probe = GetParam();
    const char* file = std::getenv(probe.screenshotVariable);
    if (file == nullptr || *file == '\0') {
        GTEST_SKIP() << probe.screenshotVariable << " not set";
    }
    RgbaImage image;
    ASSERT_TRUE(readPng(file, image)) << file;
    const std::uint8_t* p = image.at(probe.x, probe.y);
    const std::uint8_t expected[] = {probe.r, probe.g, probe.b};
    for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(p[channel], expected[channel], 16)
            << probe.what << " at (" << probe.x << ", " << probe.y << "), channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, AdsPanelScreenshotTest,
    testing::Values(PanelProbe{"CheckerCloseButton", "CLIMB_CHECKER_SCREENSHOT",
                               "the checker's close button", 622, 34, 0xF2, 0xF2, 0xF2},
                    PanelProbe{"CheckerBackdrop", "CLIMB_CHECKER_SCREENSHOT",
                               "the checker's backdrop over the floor", 360, 1000, 0x18, 0x1C,
                               0x2C},
                    PanelProbe{"InterstitialFailButton", "CLIMB_INTERSTITIAL_SCREENSHOT",
                               "the interstitial's fail button", 230, 1090, 0xC0, 0x39, 0x2B},
                    PanelProbe{"InterstitialBackdrop", "CLIMB_INTERSTITIAL_SCREENSHOT",
                               "the interstitial's backdrop over the "
                               "rewarded button",
                               100, 660, 0x15, 0x1D, 0x26}),
    [](const testing::TestParamInfo<PanelProbe>& param) { return std::string(param.param.name); });

} // namespace
} // namespace engine::backend::sdl
