/*
 * Tints a target graphic to show whether a control is disabled, pressed, selected or idle. Event
 * handlers and setters only change the pressed and interactable flags; refreshTint derives the
 * colour from the whole state. It also runs every late update, which picks up changes that reach
 * this class through no event, such as a parent group being switched off.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(SelectableTransition) {
    type.name("engine.ui.SelectableTransition")
        .enumerator("None", SelectableTransition::None)
        .enumerator("ColorTint", SelectableTransition::ColorTint);
}

CLIMB_REFLECT(Selectable) {
    type.name("engine.ui.Selectable");
    type.base<core::Component>()
        .property("interactable", &Selectable::interactable, &Selectable::setInteractable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("transition", &Selectable::transition)
        .field("colors", &Selectable::colors);
}

void Selectable::setInteractable(bool value) {
    interactable_ = value;
    if (!value) {
        // Otherwise the control would look pressed when made interactable again.
        pressed_ = false;
    }
    refreshTint();
}

bool Selectable::isInteractable() const {
    if (!interactable_) {
        return false;
    }
    // Starts at the object itself and climbs; one enabled group that refuses interaction is enough
    // to block it.
    for (const core::Transform* t = &transform(); t; t = t->parent()) {
        const RectTransform* rect = RectTransform::of(*t);
        const auto* group =
            rect ? rect->parts().group : t->sceneObject().getComponent<CanvasGroup>();
        if (group == nullptr || !group->enabled()) {
            continue;
        }
        if (!group->interactable()) {
            return false;
        }
        // Tested after the group's own setting, so such a group still counts while those above it
        // do not.
        if (group->ignoreParentGroups()) {
            break;
        }
    }
    return true;
}

unsigned Selectable::handledUiEvents() const {
    return kUiPointerDown | kUiPointerUp | kUiSelect | kUiDeselect;
}

void Selectable::onPointerDown(PointerEventData&) {
    // A press on a blocked control is not remembered, so unblocking it mid-press does not show it
    // as pressed.
    pressed_ = isInteractable();
    refreshTint();
}

void Selectable::onPointerUp(PointerEventData&) {
    pressed_ = false;
    refreshTint();
}

void Selectable::onEnable() {
    refreshTint();
}

void Selectable::onDisable() {
    pressed_ = false;
    // Removes the tint only in the mode that applies one.
    if (Graphic* graphic = targetGraphic.get();
        graphic && transition == SelectableTransition::ColorTint) {
        graphic->setRendererColor(math::Color::white);
    }
}

void Selectable::onLateUpdate() {
    refreshTint();
}

void Selectable::refreshTint() {
    Graphic* graphic = targetGraphic.get();
    if (graphic == nullptr || transition != SelectableTransition::ColorTint) {
        return;
    }
    math::Color tint = colors.normalColor;
    // The order sets the priority: disabled hides pressed, and pressed hides selected.
    if (!isInteractable()) {
        tint = colors.disabledColor;
    } else if (pressed_) {
        tint = colors.pressedColor;
    } else if (const EventSystem* events = EventSystem::current();
               events && events->currentSelectedGameObject() == &sceneObject()) {
        tint = colors.selectedColor;
    }
    graphic->setRendererColor(tint * colors.colorMultiplier);
}

} // namespace engine::ui
