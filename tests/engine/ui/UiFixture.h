#pragma once

#include "../support/EngineFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/math/Rect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <string>

namespace engine::testing {

inline void expectRectNear(const math::Rect& actual, const math::Rect& expected,
                           float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// A running engine, a screen of 800 x 600 pixels and helpers to build user interfaces.
class UiFixture : public EngineFixture {
protected:
    UiFixture() { device::Screen::setSize(800, 600); }
    ~UiFixture() override { device::Screen::reset(); }

    // A root screen-space canvas that catches touches (scale factor 1: canvas units are
    // pixels).
    ui::Canvas& makeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        ui::RectTransform& rect = ui::createUiObject(name);
        auto& canvas = rect.sceneObject().addComponent<ui::Canvas>();
        canvas.setSortingOrder(sortingOrder);
        rect.sceneObject().addComponent<ui::GraphicRaycaster>();
        return canvas;
    }

    // A child rectangle with point anchors at the parent's lower-left corner, pivot lower-left:
    // under a screen canvas, `screenRect` is where it ends up in pixels.
    ui::RectTransform& makeRect(const std::string& name, core::Transform& parent,
                                math::Rect screenRect) {
        ui::RectTransform& rect = ui::createUiObject(name, &parent);
        rect.setAnchors({0, 0}, {0, 0});
        rect.setPivot({0, 0});
        rect.setSizeDelta(screenRect.size());
        rect.setAnchoredPosition(screenRect.position());
        return rect;
    }

    ui::Image& makeImage(const std::string& name, core::Transform& parent, math::Rect screenRect) {
        return makeRect(name, parent, screenRect).sceneObject().addComponent<ui::Image>();
    }

    ui::EventSystem& makeEventSystem() {
        return core::SceneObject::create("EventSystem").addComponent<ui::EventSystem>();
    }

    input::SimulatedInput& fingers() { return engine_.simulatedInput(); }

    // Presses finger `id` at `point`, runs a frame, releases it, runs a frame.
    void tap(math::Vector2 point, int id = 0) {
        fingers().press(id, point);
        frames(1);
        fingers().release(id);
        frames(1);
    }

    const ui::UiDrawList& drawList() { return ui::UiSystem::instance().buildDrawList(); }
};

} // namespace engine::testing
