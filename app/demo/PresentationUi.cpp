/*
 * Builds a whole screen in one pass at start, then keeps one line of it up to date. Widgets act on
 * the scene through callbacks that capture the component and look at its references when they
 * fire, so an unset particle system or renderer leaves its widget without effect. In the other
 * direction, the update step polls the trigger's counters and writes them into the label
 * remembered from the build.
 */
#include "PresentationUi.h"

#include "DemoUi.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"

#include <fmt/core.h>

namespace demo {

using engine::math::Color;
using engine::math::Vector2;
namespace ui = engine::ui;

void PresentationUi::onStart() {
    ui::RectTransform& root = DemoUi::canvas("DemoCanvas");

    // Title along the top.
    ui::RectTransform& title = ui::createUiObject("Title", &root);
    title.setAnchors({0, 1}, {1, 1});
    title.setPivot({0.5f, 1});
    // The anchors span the parent's width, so the width here is a difference from it: on a canvas
    // 720 units wide, -40 gives a bar of 680.
    title.setSizeDelta({-40, 110});
    title.setAnchoredPosition({0, -30});
    DemoUi::fill(title, Color{0.08f, 0.09f, 0.14f, 0.78f});
    DemoUi::label(
        title,
        "climb engine\n<size=26><color=#9fd3ff>bodies, particles, blend shapes, UI</color></size>",
        44, Color::white);

    // The fading status panel.
    ui::RectTransform& status = ui::createUiObject("StatusPanel", &root);
    status.setAnchors({0.5f, 1}, {0.5f, 1});
    status.setPivot({0.5f, 1});
    status.setSizeDelta({520, 90});
    // The title hangs 30 below the top and is 110 high, so it ends at 140. Starting at 160 leaves
    // a gap of 20.
    status.setAnchoredPosition({0, -160});
    DemoUi::fill(status, Color{0.95f, 0.5f, 0.1f, 1.0f});
    auto& group = status.sceneObject().addComponent<ui::CanvasGroup>();
    status_ = &DemoUi::label(status, "waiting for bodies", 30, Color::white);
    // Runs without end: -1 loops for ever and Yoyo turns each second pass round. With panelFade at
    // 1.5 the panel takes 1.5 seconds down to 0.45 and as long back. The group sits on the panel,
    // so the status label fades along with it.
    engine::tween::Tweens::fade(group, 0.45f, panelFade)
        .loops(-1, engine::tween::LoopType::Yoyo)
        .ease(engine::tween::Ease::InOutSine);

    // Corner badge.
    ui::RectTransform& badge = ui::createUiObject("Badge", &root);
    badge.setAnchors({1, 0}, {1, 0});
    badge.setPivot({1, 0});
    badge.setSizeDelta({96, 96});
    badge.setAnchoredPosition({-24, 230});
    DemoUi::fill(badge, Color{0.2f, 0.85f, 0.45f, 1});
    DemoUi::label(badge, "GL", 40, Color{0.02f, 0.2f, 0.08f, 1});

    // Button: a burst of particles.
    ui::RectTransform& buttonRect = ui::createUiObject("BurstButton", &root);
    buttonRect.setAnchors({0, 0}, {0, 0});
    buttonRect.setPivot({0, 0});
    buttonRect.setSizeDelta({260, 96});
    buttonRect.setAnchoredPosition({30, 230});
    DemoUi::button(buttonRect, "<b>Burst!</b>", Color{0.25f, 0.45f, 0.95f, 1}, [this] {
        if (burst) {
            burst->play();
        }
    });

    // Slider: how far the spikes come out.
    ui::RectTransform& sliderRect = ui::createUiObject("SpikesSlider", &root);
    sliderRect.setAnchors({0, 0}, {1, 0});
    sliderRect.setPivot({0.5f, 0});
    sliderRect.setSizeDelta({-60, 48});
    sliderRect.setAnchoredPosition({0, 120});
    DemoUi::fill(sliderRect, Color{0.12f, 0.13f, 0.18f, 0.9f});
    ui::RectTransform& fillArea = ui::createUiObject("Fill", &sliderRect);
    fillArea.stretchToParent();
    // Neither the fill nor the handle takes touches, which leaves the bar's own image, on the
    // slider's object, to receive them.
    DemoUi::fill(fillArea, Color{0.95f, 0.3f, 0.35f, 1}).setRaycastTarget(false);
    ui::RectTransform& handle = ui::createUiObject("Handle", &sliderRect);
    handle.setSizeDelta({40, 72});
    DemoUi::fill(handle, Color{0.97f, 0.97f, 1.0f, 1}).setRaycastTarget(false);
    auto& slider = sliderRect.sceneObject().addComponent<ui::Slider>();
    slider.fillRect = engine::object::Ref<ui::RectTransform>(&fillArea);
    slider.handleRect = engine::object::Ref<ui::RectTransform>(&handle);
    slider.setMinValue(0);
    slider.setMaxValue(100);
    slider.onValueChanged.addListener([this](float value) {
        if (spikes) {
            spikes->setBlendShapeWeight(spikesShape, value);
        }
    });
    // Comes after the range and the listener: 65 is then judged against 0 to 100, and the change
    // can reach the spikes, so that mesh and handle start out in agreement.
    slider.setValue(65);
    ui::RectTransform& caption = ui::createUiObject("SliderCaption", &root);
    caption.setAnchors({0, 0}, {1, 0});
    caption.setPivot({0.5f, 0});
    caption.setSizeDelta({-60, 40});
    // The slider occupies 120 to 168 from the bottom, so the caption starts 4 units above it.
    caption.setAnchoredPosition({0, 172});
    DemoUi::label(caption, "<i>spikes</i>", 28, Color{0.9f, 0.92f, 1.0f, 1},
                  ui::TextAnchor::MiddleLeft);
}

void PresentationUi::onUpdate() {
    // The label is null until onStart has built the screen, and the trigger reference may be
    // unset; the panel then keeps its waiting text.
    if (status_ == nullptr || !trigger) {
        return;
    }
    int inside = trigger->inside();
    int entered = trigger->entered();
    // Formats text only when a number has moved. The shown values start at -1, which the counters
    // do not start at, so the first pass replaces the waiting text even with 0 inside and 0
    // entered.
    if (inside != shownInside_ || entered != shownEntered_) {
        shownInside_ = inside;
        shownEntered_ = entered;
        status_->setText(fmt::format("trigger: {} inside, {} entered", inside, entered));
    }
}

// Scene files name the class and its fields by these strings, so renaming one means changing the
// files that use it. The label pointer and the shown counts are run state and stay out.
CLIMB_REFLECT(PresentationUi) {
    type.name("demo.PresentationUi")
        .base<engine::core::Component>()
        .field("burst", &PresentationUi::burst)
        .field("trigger", &PresentationUi::trigger)
        .field("spikes", &PresentationUi::spikes)
        .field("spikesShape", &PresentationUi::spikesShape)
        .field("panelFade", &PresentationUi::panelFade);
}

} // namespace demo
