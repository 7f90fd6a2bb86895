/*
 * Assembles interface pieces out of the toolkit's own components. The canvas builder makes a new
 * root object, while the others add to a rectangle the caller has already placed. A button is
 * composed from the fill and the label, and every builder returns a reference to what it made so
 * that the caller can adjust it.
 */
#include "DemoUi.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

namespace demo {

namespace ui = engine::ui;
using engine::math::Color;

ui::RectTransform& DemoUi::canvas(std::string name) {
    ui::RectTransform& root = ui::createUiObject(std::move(name));
    root.sceneObject().addComponent<ui::Canvas>();
    auto& scaler = root.sceneObject().addComponent<ui::CanvasScaler>();
    scaler.uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {720, 1280};
    scaler.matchWidthOrHeight = 0.5f;
    root.sceneObject().addComponent<ui::GraphicRaycaster>();
    // Looked up in the current world for each canvas, so a second canvas shares the event system
    // the first one made.
    if (engine::core::World::current().findFirst<ui::EventSystem>() == nullptr) {
        engine::core::SceneObject::create("EventSystem").addComponent<ui::EventSystem>();
    }
    return root;
}

ui::Image& DemoUi::fill(ui::RectTransform& rect, const Color& color) {
    auto& image = rect.sceneObject().addComponent<ui::Image>();
    image.setColor(color);
    return image;
}

ui::Text& DemoUi::label(ui::RectTransform& parent, std::string text, float size, const Color& color,
                        ui::TextAnchor alignment) {
    ui::RectTransform& rect = ui::createUiObject("Label", &parent);
    rect.stretchToParent();
    auto& label = rect.sceneObject().addComponent<ui::Text>();
    label.setText(std::move(text));
    label.setFontSize(size);
    label.setColor(color);
    label.setAlignment(alignment);
    // The label covers its whole parent, so as a raycast target it would lie over a button and
    // compete for its touches.
    label.setRaycastTarget(false);
    return label;
}

ui::Button& DemoUi::button(ui::RectTransform& rect, std::string text, const Color& color,
                           std::function<void()> onClick) {
    ui::Image& image = fill(rect, color);
    auto& button = rect.sceneObject().addComponent<ui::Button>();
    // The image has to exist before this point, since the button refers to it as its graphic. Both
    // sit on the same object.
    button.targetGraphic = engine::object::Ref<ui::Graphic>(&image);
    label(rect, std::move(text), 38, Color::white);
    button.onClick.addListener(std::move(onClick));
    return button;
}

} // namespace demo
