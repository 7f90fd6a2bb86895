/*
 * Checks how a canvas gets its scale from the screen size and how its rectangle and world corners
 * follow from that. The table test calls the static scale formula alone; the fixture tests put a
 * scaler on a real canvas, run the layout and read the result back. The rule they share is that
 * canvas size times scale factor gives screen pixels.
 */
#include "engine/ui/CanvasScaler.h"

#include "UiFixture.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::math::Vector2;
using engine::ui::CanvasScaler;
using engine::ui::ScaleMode;
using engine::ui::ScreenMatchMode;

namespace {

struct ScaleCase {
    Vector2 screen;
    ScreenMatchMode mode;
    float match;
    float expected;
};

// Blending is done on the logarithms: scale = 2^((1 - match) * log2(width ratio) + match *
// log2(height ratio)). For 540x1920 the ratios are 0.5 and 1, so match 0.75 gives 2^-0.25, about
// 0.84. Expand takes the smaller ratio and Shrink the larger. Without the clamp, match 3 would
// give 2^2 = 4 instead of 1.
TEST(CanvasScaler, ScaleWithScreenSizeFactors) {
    const Vector2 reference{1080, 1920};
    const ScaleCase cases[] = {
        {{1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 1.0f},
        {{540, 960}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.5f},
        // Width ratio 0.5, height ratio 1: log-space blend.
        {{540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.0f, 0.5f},
        {{540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        {{540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(0.5f)},
        {{540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.75f, std::pow(0.5f, 0.25f)},
        // An iPad-like screen against the phone reference.
        {{1536, 2048},
         ScreenMatchMode::MatchWidthOrHeight,
         0.75f,
         std::exp2(0.25f * std::log2(1536.0f / 1080.0f) + 0.75f * std::log2(2048.0f / 1920.0f))},
        {{540, 1920}, ScreenMatchMode::Expand, 0.0f, 0.5f},
        {{540, 1920}, ScreenMatchMode::Shrink, 0.0f, 1.0f},
        // Match is clamped to [0, 1].
        {{540, 1920}, ScreenMatchMode::MatchWidthOrHeight, 3.0f, 1.0f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match
                                          << " mode " << static_cast<int>(c.mode));
        EXPECT_NEAR(CanvasScaler::scaleWithScreenSize(c.screen, reference, c.mode, c.match),
                    c.expected, 1e-5f);
    }
}

class CanvasFitTest : public engine::testing::UiFixture {};

TEST_F(CanvasFitTest, RootCanvasCoversTheScreenInCanvasUnits) {
    auto& canvas = makeCanvas();
    auto& scaler = canvas.sceneObject().addComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {400, 300};
    // Match 0 uses the width alone, so the scales are 800/400, 400/400 and 1200/400. The canvas
    // stays 400 units wide and only its height varies: 300, 900 and 100.
    scaler.matchWidthOrHeight = 0.0f;

    struct Fit {
        int width;
        int height;
        float scale;
    };
    for (const Fit& fit : {Fit{800, 600, 2.0f}, Fit{400, 900, 1.0f}, Fit{1200, 300, 3.0f}}) {
        SCOPED_TRACE(::testing::Message() << fit.width << "x" << fit.height);
        engine::device::Screen::setSize(fit.width, fit.height);
        // Layout is run directly, without a frame, and has to come after the resize for the canvas
        // to pick up the new size.
        engine::ui::UiSystem::instance().updateLayout();
        EXPECT_FLOAT_EQ(canvas.scaleFactor(), fit.scale);
        const auto* rect = canvas.rectTransform();
        EXPECT_NEAR(rect->rect().width, static_cast<float>(fit.width) / fit.scale, 1e-3f);
        EXPECT_NEAR(rect->rect().height, static_cast<float>(fit.height) / fit.scale, 1e-3f);
        // World space of an overlay canvas is screen pixels.
        const auto corners = rect->worldCorners();
        EXPECT_NEAR(corners[0].x, 0.0f, 1e-3f);
        EXPECT_NEAR(corners[0].y, 0.0f, 1e-3f);
        EXPECT_NEAR(corners[2].x, static_cast<float>(fit.width), 1e-3f);
        EXPECT_NEAR(corners[2].y, static_cast<float>(fit.height), 1e-3f);
    }
}

TEST_F(CanvasFitTest, ConstantPixelSizeAndNestedCanvasesKeepTheirOwnPlace) {
    auto& canvas = makeCanvas();
    auto& scaler = canvas.sceneObject().addComponent<CanvasScaler>();
    // No scale mode is set here, so this fixed factor applies as it is: 800 pixels of screen width
    // become 1600 units.
    scaler.scaleFactor = 0.5f;
    // A root canvas under a moved, scaled plain parent still covers the screen.
    auto& holder = engine::core::SceneObject::create("Holder").transform();
    holder.setPosition({30, 40, 50});
    holder.setLocalScale({3, 3, 3});
    canvas.transform().setParent(&holder, false);

    auto& nested = makeRect("Nested", canvas.transform(), {100, 100, 50, 50});
    // Only a root canvas is stretched over the screen. The nested one keeps its rectangle: 100 to
    // 150 units, times 0.5, is 50 to 75 pixels.
    nested.sceneObject().addComponent<engine::ui::Canvas>();
    engine::ui::UiSystem::instance().updateLayout();

    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    EXPECT_NEAR(canvas.rectTransform()->rect().width, 1600.0f, 1e-3f);
    const auto corners = canvas.rectTransform()->worldCorners();
    EXPECT_NEAR(corners[2].x, 800.0f, 1e-2f);
    EXPECT_NEAR(corners[2].y, 600.0f, 1e-2f);
    // Nested: 100 canvas units are 50 pixels.
    const auto nestedCorners = nested.worldCorners();
    EXPECT_NEAR(nestedCorners[0].x, 50.0f, 1e-2f);
    EXPECT_NEAR(nestedCorners[2].x, 75.0f, 1e-2f);
}

} // namespace
