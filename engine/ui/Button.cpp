/*
 * Pointer clicks and direct calls to press() share one check, so onClick is raised only while the
 * button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Reflect.h"

namespace engine::ui {

CLIMB_REFLECT(Button) {
    type.name("engine.ui.Button").base<Selectable>().field("onClick", &Button::onClick);
}

unsigned Button::handledUiEvents() const {
    return Selectable::handledUiEvents() | kUiPointerClick;
}

void Button::press() {
    if (isActiveAndEnabled() && isInteractable()) {
        onClick.invoke();
    }
}

void Button::onPointerClick(PointerEventData&) {
    press();
}

} // namespace engine::ui
