/*
 * Enforces the one-on rule over the toggles registered with it. A toggle calls notifyToggleOn as
 * it turns on, and the group switches the others off through their own setters, which come back to
 * read allowSwitchOff. The list holds plain pointers it does not own, so a toggle must unregister
 * before it goes away.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

CLIMB_REFLECT(ToggleGroup) {
    type.name("engine.ui.ToggleGroup");
    type.base<core::Component>().field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}

void ToggleGroup::registerToggle(Toggle& toggle) {
    // Registering twice has no effect, so setGroup and onEnable may both do it.
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) {
        toggles_.push_back(&toggle);
    }
}

void ToggleGroup::unregisterToggle(Toggle& toggle) {
    std::erase(toggles_, &toggle);
}

bool ToggleGroup::anyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

void ToggleGroup::notifyToggleOn(Toggle& toggle, bool sendCallback) {
    // Copy: turning a toggle off may change the registrations.
    const std::vector<Toggle*> toggles = toggles_;
    // Toggle::set refuses to turn off while this flag is false, so it is raised for the loop and
    // then put back.
    const bool allow = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* other : toggles) {
        if (other != &toggle && other->isOn()) {
            if (sendCallback) {
                other->setIsOn(false);
            } else {
                other->setIsOnWithoutNotify(false);
            }
        }
    }
    allowSwitchOff = allow;
}

void ToggleGroup::setAllTogglesOff(bool sendCallback) {
    const std::vector<Toggle*> toggles = toggles_;
    const bool allow = allowSwitchOff;
    allowSwitchOff = true;
    // Toggles already off go through the setter too, but raise no event.
    for (Toggle* toggle : toggles) {
        if (sendCallback) {
            toggle->setIsOn(false);
        } else {
            toggle->setIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = allow;
}

} // namespace engine::ui
