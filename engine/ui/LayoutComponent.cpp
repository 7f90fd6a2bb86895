/*
 * Registers layout components with UiSystem while they are enabled.
 */
#include "engine/ui/LayoutComponent.h"

#include "engine/ui/UiSystem.h"

namespace engine::ui {

void LayoutComponent::onEnable() {
    // The result is dropped: the call only refreshes the copy, so edits made while disabled are
    // not reported later.
    settingsChanged();
    UiSystem::instance().addLayoutComponent(*this);
    UiSystem::markLayoutChanged(transform());
}

void LayoutComponent::onDisable() {
    UiSystem::instance().removeLayoutComponent(*this);
    UiSystem::markLayoutChanged(transform());
}

} // namespace engine::ui
