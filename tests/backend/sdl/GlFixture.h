#pragma once

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderFixture.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace engine::testing {

// An offscreen GL window shared by a suite, a renderer over it, and a running engine with the
// real fonts installed. Tests are skipped when no OpenGL ES context can be made here.
class GlFixture : public RenderFixture {
protected:
    static constexpr int kWidth = 120;
    static constexpr int kHeight = 200;

    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        try {
            backend::sdl::WindowOptions options;
            options.width = kWidth;
            options.height = kHeight;
            options.hidden = true;
            options.vsync = false;
            window_ = std::make_unique<backend::sdl::SdlWindow>(options);
        } catch (const std::exception& error) {
            skipReason_ = error.what();
        }
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (!window_) {
            GTEST_SKIP() << "no OpenGL ES context: " << skipReason_;
        }
        device::Screen::setSize(kWidth, kHeight);
        fonts_ = std::make_unique<backend::sdl::FontLibrary>(assets());
        ui::FontMetrics::install(fonts_.get());
        renderer_ = std::make_unique<backend::sdl::GlRenderer>(assets(), *fonts_);
    }
    void TearDown() override {
        renderer_.reset();
        ui::FontMetrics::install(nullptr);
        fonts_.reset();
    }

    static std::string assets() { return std::string(CLIMB_SOURCE_DIR) + "/assets"; }

    // A camera at z = -5 looking down +z at the origin, clearing to `background`.
    render::Camera& makeCamera(const math::Color& background) {
        core::SceneObject& object = core::SceneObject::create("Camera");
        object.transform().setPosition({0, 0, -5});
        auto& camera = object.addComponent<render::Camera>();
        camera.backgroundColor = background;
        return camera;
    }

    // A screen-space canvas filling the window.
    ui::RectTransform& makeCanvas() {
        ui::RectTransform& root = ui::createUiObject("Canvas");
        root.sceneObject().addComponent<ui::Canvas>();
        return root;
    }

    // Runs a frame (the UI builds its draw list at its end), draws it and reads it back.
    const backend::sdl::RgbaImage& draw() {
        frames(1);
        renderer_->renderFrame(kWidth, kHeight);
        renderer_->readPixels(kWidth, kHeight, image_);
        return image_;
    }

    // Pixel from the bottom-left (the engine's screen coordinates).
    math::Color pixel(int x, int y) const {
        const std::uint8_t* p = image_.at(x, kHeight - 1 - y);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }

    static inline std::unique_ptr<backend::sdl::SdlWindow> window_;
    static inline std::string skipReason_;
    std::unique_ptr<backend::sdl::FontLibrary> fonts_;
    std::unique_ptr<backend::sdl::GlRenderer> renderer_;
    backend::sdl::RgbaImage image_;
};

// Colours compared per channel within 2/255 plus `slack`.
inline ::testing::AssertionResult colorNear(const math::Color& actual, const math::Color& expected,
                                            float slack = 0.0f) {
    float tolerance = 2.0f / 255.0f + slack;
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

} // namespace engine::testing
