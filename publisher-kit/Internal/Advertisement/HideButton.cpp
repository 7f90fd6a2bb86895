/*
 * Counts up from zero and unlocks the button once the count reaches the hide timer, filling the
 * image on the way. Clicks on the UI button are passed on as OnHideButtonClicked, to which the
 * panel subscribes.
 */
#include "publisher-kit/Internal/Advertisement/HideButton.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

namespace Corvane::Internal::Advertisement {

CLIMB_REFLECT(HideButton) {
    type.base<engine::core::Component>()
        .property("HideTimer", &HideButton::HideTimer, &HideButton::SetHideTimer)
        .field("_initialTimer", &HideButton::_initialTimer)
        .field("_hideButton", &HideButton::_hideButton)
        .method("HideButtonClicked", &HideButton::HideButtonClicked);
}

void HideButton::onCreate() {
    if (auto* button = sceneObject().getComponent<engine::ui::Button>()) {
        _hideButton = *button;
        clickListener_ = button->onClick.addListener([this] { HideButtonClicked(); });
    }
    hideImage_ = sceneObject().getComponent<engine::ui::Image>();
    _initialTimer = 0;
    if (auto* image = hideImage_.get()) {
        image->setFillAmount(0);
    }
}

void HideButton::onUpdate() {
    engine::ui::Button* button = _hideButton.get();
    if (button != nullptr) {
        // Checked before this frame's time is added, so the unlock comes one update late: with a
        // timer of 3, a step from 2.99 to 3.01 unlocks on the next update.
        button->setInteractable(_initialTimer >= hideTimer_);
    }
    if (_initialTimer < hideTimer_) {
        // Unscaled: the panel's countdown must run while the game is paused under it.
        _initialTimer += static_cast<float>(engine::time::Time::unscaledDeltaTime());
        if (auto* image = hideImage_.get()) {
            // Never divides by zero: the count starts at 0 and grows, so being below the timer
            // means the timer is positive. With a timer of 0 the image stays empty and the first
            // update unlocks the button.
            image->setFillAmount(_initialTimer / hideTimer_);
        }
    }
}

void HideButton::onDestroy() {
    if (engine::ui::Button* button = _hideButton.get()) {
        // The listener captures this and must not outlive the component.
        button->onClick.removeListener(clickListener_);
    }
}

void HideButton::HideButtonClicked() {
    OnHideButtonClicked.invoke();
}

} // namespace Corvane::Internal::Advertisement
