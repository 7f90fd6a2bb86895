/*
 * Holds an on/off state and keeps the graphic's alpha and an optional group in step with it.
 * Clicks and both public setters end in set(), which consults the group before changing isOn_.
 * Group membership follows the enabled state: onEnable() registers and onDisable() unregisters.
 */
#include "engine/ui/Toggle.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

CLIMB_REFLECT(Toggle) {
    // isOn is written through the silent setter, so setting it by reflection does not raise
    // onValueChanged.
    type.name("engine.ui.Toggle")
        .base<Selectable>()
        .property("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify)
        .field("graphic", &Toggle::graphic)
        .property("group", &Toggle::group, &Toggle::setGroup)
        .field("onValueChanged", &Toggle::onValueChanged);
}

unsigned Toggle::handledUiEvents() const {
    return Selectable::handledUiEvents() | kUiPointerClick;
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable()) {
        setIsOn(!isOn_);
    }
}

void Toggle::setIsOn(bool value) {
    set(value, true);
}

void Toggle::setIsOnWithoutNotify(bool value) {
    set(value, false);
}

void Toggle::set(bool value, bool notify) {
    if (ToggleGroup* g = group_.get(); g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        if (!value && isOn_ && !g->allowSwitchOff) {
            return; // the group keeps one on
        }
        // The group is told before isOn_ changes, and also when this toggle is already on.
        if (value) {
            g->notifyToggleOn(*this, notify);
        }
    }
    if (value == isOn_) {
        // Refreshed even without a change, as the graphic may have been replaced.
        showGraphic();
        return;
    }
    isOn_ = value;
    showGraphic();
    if (notify) {
        onValueChanged.invoke(isOn_);
    }
}

void Toggle::setGroup(object::Ref<ToggleGroup> group) {
    if (ToggleGroup* old = group_.get()) {
        old->unregisterToggle(*this);
    }
    group_ = group;
    // A disabled toggle only stores the group; onEnable() registers it later.
    if (ToggleGroup* g = group_.get(); g && isActiveAndEnabled()) {
        g->registerToggle(*this);
        if (isOn_) {
            g->notifyToggleOn(*this);
        }
    }
}

void Toggle::onEnable() {
    Selectable::onEnable();
    if (ToggleGroup* g = group_.get()) {
        g->registerToggle(*this);
        if (isOn_ && g->isActiveAndEnabled()) {
            g->notifyToggleOn(*this);
        }
    }
    showGraphic();
}

void Toggle::onDisable() {
    if (ToggleGroup* g = group_.get()) {
        g->unregisterToggle(*this);
    }
    Selectable::onDisable();
}

void Toggle::showGraphic() {
    if (Graphic* g = graphic.get()) {
        math::Color tint = g->rendererColor();
        // Only alpha changes, so the graphic keeps its own colour.
        tint.a = isOn_ ? 1.0f : 0.0f;
        g->setRendererColor(tint);
    }
}

} // namespace engine::ui
