#include "PresentationUi.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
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

namespace {

ui::Image& panel(ui::RectTransform& rect, const Color& color) {
    auto& image = rect.sceneObject().addComponent<ui::Image>();
    image.setColor(color);
    return image;
}

ui::Text& label(ui::RectTransform& parent, std::string text, float size, const Color& color,
                ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter) {
    ui::RectTransform& rect = ui::createUiObject("Label", &parent);
    rect.stretchToParent();
    auto& label = rect.sceneObject().addComponent<ui::Text>();
    label.setText(std::move(text));
    label.setFontSize(size);
    label.setColor(color);
    label.setAlignment(alignment);
    label.setRaycastTarget(false);
    return label;
}

} // namespace

void PresentationUi::onStart() {
    ui::RectTransform& root = ui::createUiObject("DemoCanvas");
    root.sceneObject().addComponent<ui::Canvas>();
    auto& scaler = root.sceneObject().addComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720, 1280};
    scaler.matchWidthOrHeight = 0.5f;
    root.sceneObject().addComponent<ui::GraphicRaycaster>();
    if (engine::core::World::current().findFirst<ui::EventSystem>() == nullptr) {
        engine::core::SceneObject::create("EventSystem").addComponent<ui::EventSystem>();
    }

    // Title along the top.
    ui::RectTransform& title = ui::createUiObject("Title", &root);
    title.setAnchors({0, 1}, {1, 1});
    title.setPivot({0.5f, 1});
    title.setSizeDelta({-40, 110});
    title.setAnchoredPosition({0, -30});
    panel(title, Color{0.08f, 0.09f, 0.14f, 0.78f});
    label(
        title,
        "climb engine\n<size=26><color=#9fd3ff>bodies, particles, blend shapes, UI</color></size>",
        44, Color::white);

    // The fading status panel.
    ui::RectTransform& status = ui::createUiObject("StatusPanel", &root);
    status.setAnchors({0.5f, 1}, {0.5f, 1});
    status.setPivot({0.5f, 1});
    status.setSizeDelta({520, 90});
    status.setAnchoredPosition({0, -160});
    panel(status, Color{0.95f, 0.5f, 0.1f, 1.0f});
    auto& group = status.sceneObject().addComponent<ui::CanvasGroup>();
    status_ = &label(status, "waiting for bodies", 30, Color::white);
    engine::tween::Tweens::fade(group, 0.45f, panelFade)
        .loops(-1, engine::tween::LoopType::Yoyo)
        .ease(engine::tween::Ease::InOutSine);

    // Corner badge.
    ui::RectTransform& badge = ui::createUiObject("Badge", &root);
    badge.setAnchors({1, 0}, {1, 0});
    badge.setPivot({1, 0});
    badge.setSizeDelta({96, 96});
    badge.setAnchoredPosition({-24, 230});
    panel(badge, Color{0.2f, 0.85f, 0.45f, 1});
    label(badge, "GL", 40, Color{0.02f, 0.2f, 0.08f, 1});

    // Button: a burst of particles.
    ui::RectTransform& buttonRect = ui::createUiObject("BurstButton", &root);
    buttonRect.setAnchors({0, 0}, {0, 0});
    buttonRect.setPivot({0, 0});
    buttonRect.setSizeDelta({260, 96});
    buttonRect.setAnchoredPosition({30, 230});
    ui::Image& buttonImage = panel(buttonRect, Color{0.25f, 0.45f, 0.95f, 1});
    auto& button = buttonRect.sceneObject().addComponent<ui::Button>();
    button.targetGraphic = engine::core::Ref<ui::Graphic>(&buttonImage);
    label(buttonRect, "<b>Burst!</b>", 38, Color::white);
    button.onClick.addListener([this] {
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
    panel(sliderRect, Color{0.12f, 0.13f, 0.18f, 0.9f});
    ui::RectTransform& fillArea = ui::createUiObject("Fill", &sliderRect);
    fillArea.stretchToParent();
    panel(fillArea, Color{0.95f, 0.3f, 0.35f, 1}).setRaycastTarget(false);
    ui::RectTransform& handle = ui::createUiObject("Handle", &sliderRect);
    handle.setSizeDelta({40, 72});
    panel(handle, Color{0.97f, 0.97f, 1.0f, 1}).setRaycastTarget(false);
    auto& slider = sliderRect.sceneObject().addComponent<ui::Slider>();
    slider.fillRect = engine::core::Ref<ui::RectTransform>(&fillArea);
    slider.handleRect = engine::core::Ref<ui::RectTransform>(&handle);
    slider.setMinValue(0);
    slider.setMaxValue(100);
    slider.onValueChanged.addListener([this](float value) {
        if (spikes) {
            spikes->setBlendShapeWeight(spikesShape, value);
        }
    });
    slider.setValue(65);
    ui::RectTransform& caption = ui::createUiObject("SliderCaption", &root);
    caption.setAnchors({0, 0}, {1, 0});
    caption.setPivot({0.5f, 0});
    caption.setSizeDelta({-60, 40});
    caption.setAnchoredPosition({0, 172});
    label(caption, "<i>spikes</i>", 28, Color{0.9f, 0.92f, 1.0f, 1}, ui::TextAnchor::MiddleLeft);
}

void PresentationUi::onUpdate() {
    if (status_ == nullptr || !trigger) {
        return;
    }
    int inside = trigger->inside();
    int entered = trigger->entered();
    if (inside != shownInside_ || entered != shownEntered_) {
        shownInside_ = inside;
        shownEntered_ = entered;
        status_->setText(fmt::format("trigger: {} inside, {} entered", inside, entered));
    }
}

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
