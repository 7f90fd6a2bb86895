/*
 * Ties the touch handlers of a component to its enabled state: onEnable() adds five delegates to
 * the touch manager and onDisable() takes the same five away. They point at virtual methods, so a
 * subclass only overrides the handlers it needs and does no subscribing itself. A subclass that
 * overrides onEnable() or onDisable() must call the base version, or its handlers are never added
 * or stay behind.
 */
#include "CorvaneTools/input/BaseTouchInput.h"

#include "CorvaneTools/input/TouchInputHandler.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools::TouchInput {

CLIMB_REFLECT(BaseTouchInput) {
    type.base<engine::core::Component>().abstract();
}

void BaseTouchInput::onEnable() {
    TouchManager& manager = TouchInputHandler::TOUCH_MANAGER();
    manager.OnTouchDown += TouchManager::TouchMoveAction(this, &BaseTouchInput::OnDown);
    manager.OnTouchUp += TouchManager::TouchMoveAction(this, &BaseTouchInput::OnUp);
    manager.OnTap += TouchManager::TouchMoveAction(this, &BaseTouchInput::OnTap);
    manager.OnTouchHeld += TouchManager::TouchMoveAction(this, &BaseTouchInput::OnHeld);
    manager.onSwipe += TouchManager::SwipeAction(this, &BaseTouchInput::OnSwipe);
}

void BaseTouchInput::onDisable() {
    // Also runs while the world tears down; a manager that was never made holds nothing.
    TouchManager* manager = TouchInputHandler::ExistingTouchManager();
    if (manager == nullptr) {
        return;
    }
    // Removal looks for an equal delegate, so each line must name the same object and method as
    // its counterpart in onEnable(). An event added there needs a matching line here.
    manager->OnTouchDown -= TouchManager::TouchMoveAction(this, &BaseTouchInput::OnDown);
    manager->OnTouchHeld -= TouchManager::TouchMoveAction(this, &BaseTouchInput::OnHeld);
    manager->OnTap -= TouchManager::TouchMoveAction(this, &BaseTouchInput::OnTap);
    manager->OnTouchUp -= TouchManager::TouchMoveAction(this, &BaseTouchInput::OnUp);
    manager->onSwipe -= TouchManager::SwipeAction(this, &BaseTouchInput::OnSwipe);
}

} // namespace CorvaneTools::TouchInput
