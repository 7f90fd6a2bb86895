/*
 * Drives a whole UI through repeated frames and checks that, after a warm-up, further frames add
 * nothing to the allocation count. The canvas holds forty scrolled rows, a filled image, a slider
 * and a label that changes every frame. One lambda, step, scripts two fingers and the fill amount
 * and then runs a frame; the warm-up loop and the measured loop both call it, and the frame number
 * carries on between them. The script repeats every 40 frames, so the measured part replays input
 * already seen during warm-up.
 */
#include "CountingAllocator.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <charconv>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::core::SceneObject;
using engine::ui::createUiObject;
using engine::ui::RectTransform;

// With both anchors at the parent's lower-left corner and the pivot at the rect's own, x and y are
// the offset between those two corners, and the size delta is the full size.
RectTransform& placed(const char* name, engine::core::Transform& parent, float x, float y, float w,
                      float h) {
    RectTransform& rect = createUiObject(name, &parent);
    rect.setAnchors({0, 0}, {0, 0});
    rect.setPivot({0, 0});
    rect.setSizeDelta({w, h});
    rect.setAnchoredPosition({x, y});
    return rect;
}

// A label whose number changes every frame (short texts, as counters and distances are).
class Counter : public engine::core::Component {
public:
    // Must be set before the first frame, since onUpdate uses it without a null check.
    engine::ui::Text* label = nullptr;
    int value = 0;

protected:
    void onUpdate() override {
        // Sixteen characters hold any 32-bit int, the longest being the 11 of -2147483648.
        // to_chars writes no terminator, so the string is built from the range up to end.
        char digits[16];
        auto end = std::to_chars(digits, digits + sizeof(digits), ++value).ptr;
        // The value reaches 200 after 80 warm-up and 120 measured frames, so the text stays within
        // three characters and fits the string's inline buffer in the common standard libraries.
        label->setText(std::string(digits, end));
    }
};

TEST(UiFrameAllocation, ASteadyFrameOfUiAllocatesNothing) {
    engine::runtime::Engine engine;
    engine.world().scenes().createScene("Alloc");
    engine::device::Screen::setSize(720, 1280);

    SceneObject::create("EventSystem").addComponent<engine::ui::EventSystem>();
    RectTransform& root = createUiObject("Canvas");
    root.sceneObject().addComponent<engine::ui::Canvas>();
    auto& scaler = root.sceneObject().addComponent<engine::ui::CanvasScaler>();
    scaler.uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {946, 2048};
    scaler.matchWidthOrHeight = 0.75f;
    root.sceneObject().addComponent<engine::ui::GraphicRaycaster>();
    root.sceneObject().addComponent<engine::ui::CanvasGroup>().setAlpha(0.9f);

    auto& sprite = engine.world().createDataAsset<engine::ui::Sprite>();
    sprite.texture = "ui/panel.png";
    sprite.textureSize = {64, 64};
    sprite.rect = {0, 0, 64, 64};
    // A border of 16 on each side of the 64 by 64 rect leaves a 32 by 32 centre for the sliced row
    // backgrounds.
    sprite.border = {16, 16, 16, 16};

    // A scrolled, masked list of rows laid out by a vertical group.
    RectTransform& view = placed("View", root, 20, 200, 600, 800);
    view.sceneObject().addComponent<engine::ui::Image>();
    view.sceneObject().addComponent<engine::ui::RectMask>();
    RectTransform& content = placed("Content", view, 0, 0, 600, 3000);
    auto& column = content.sceneObject().addComponent<engine::ui::VerticalLayoutGroup>();
    column.childControlHeight = true;
    column.childControlWidth = true;
    column.spacing = 4;
    auto& scroll = view.sceneObject().addComponent<engine::ui::ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    for (int i = 0; i < 40; ++i) {
        RectTransform& row = placed("Row", content, 0, 0, 600, 60);
        auto& background = row.sceneObject().addComponent<engine::ui::Image>();
        background.setSprite(&sprite);
        background.setType(engine::ui::ImageType::Sliced);
        row.sceneObject().addComponent<engine::ui::Button>().targetGraphic = &background;
        RectTransform& labelRect = placed("Label", row, 10, 0, 580, 60);
        auto& label = labelRect.sceneObject().addComponent<engine::ui::Text>();
        label.setText("<b>Row</b> <color=#FFCC00>number</color> <size=120%>" + std::to_string(i) +
                      "</size>");
    }

    // Gauges, a slider and a changing counter.
    RectTransform& ring = placed("Ring", root, 600, 1000, 100, 100);
    auto& ringImage = ring.sceneObject().addComponent<engine::ui::Image>();
    ringImage.setType(engine::ui::ImageType::Filled);
    RectTransform& sliderRect = placed("Slider", root, 20, 100, 600, 40);
    sliderRect.sceneObject().addComponent<engine::ui::Image>();
    auto& slider = sliderRect.sceneObject().addComponent<engine::ui::Slider>();
    RectTransform& handle = placed("Handle", sliderRect, 0, 0, 20, 40);
    handle.sceneObject().addComponent<engine::ui::Image>();
    slider.handleRect = &handle;
    RectTransform& counterRect = placed("Counter", root, 20, 1100, 300, 60);
    auto& counter = counterRect.sceneObject().addComponent<Counter>();
    counter.label = &counterRect.sceneObject().addComponent<engine::ui::Text>();

    auto& input = engine.simulatedInput();
    int frame = 0;
    auto step = [&] {
        // A finger drags the list up and down; another holds the slider and moves.
        const float phase = static_cast<float>(frame % 40);
        // Triangle wave between 500 and 700: phase 0 gives 500, phase 10 gives 600, phase 20 gives
        // 700 and phase 39 is back at 510.
        const float y = 500.0f + (phase < 20 ? phase : 40 - phase) * 10.0f;
        if (frame % 40 == 0) {
            input.press(0, {300, y});
            input.press(1, {100, 120});
        } else if (frame % 40 == 39) {
            input.release(0);
            input.release(1);
        } else {
            input.move(0, {300, y});
            input.move(1, {100 + phase * 5.0f, 120});
        }
        ringImage.setFillAmount(phase / 40.0f);
        engine.runFrame();
        ++frame;
    };
    for (int i = 0; i < 80; ++i) { // warm-up: caches, buffers, names, every fill shape
        step();
    }
    const std::size_t before = allocationCount();
    for (int i = 0; i < 120; ++i) {
        step();
    }
    EXPECT_EQ(allocationCount() - before, 0u);
    // Keeps the zero above from being met by a UI that draws hardly any text.
    EXPECT_GT(engine::ui::UiSystem::instance().drawList().glyphs().size(), 100u);
    // The screen size is set through static calls and not on this engine, so it is put back here.
    // EXPECT failures do not end the test, so this line is still reached after one.
    engine::device::Screen::reset();
}

} // namespace
