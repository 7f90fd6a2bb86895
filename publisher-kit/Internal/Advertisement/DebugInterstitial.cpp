/*
 * Drives the debug panel from setup to its closing event. Initialize finds the child canvas, close
 * button and text, and sets each one up if it is present. A click on the button travels through
 * closeHandler_ to CloseInterstitial, which raises OnInterstitialClosed for whoever opened the
 * panel.
 */
#include "publisher-kit/Internal/Advertisement/DebugInterstitial.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

#include <fmt/format.h>

namespace Corvane::Internal::Advertisement {

CLIMB_REFLECT(DebugInterstitial) {
    type.base<engine::core::Component>()
        .field("_hideButton", &DebugInterstitial::_hideButton)
        .field("_interstitialText", &DebugInterstitial::_interstitialText)
        .method("CloseInterstitial", &DebugInterstitial::CloseInterstitial)
        .method("MarkInterstitialAsFail", &DebugInterstitial::MarkInterstitialAsFail);
}

std::string DebugInterstitial::TextFor(float timer, InterstitialDebugType type) {
    // Every type other than Interstitial gets the rewarded-video text, so a new type needs its own
    // branch.
    if (type == InterstitialDebugType::Interstitial) {
        return fmt::format(
            "This is an interstitial debug UI for Editor Preview Purpose\n Hide Timer : {}s",
            timer);
    }
    return fmt::format(
        "This is a rewarded video debug UI for Editor Preview Purpose \n Hide Timer : {}s", timer);
}

void DebugInterstitial::Initialize(float timer, InterstitialDebugType type) {
    if (auto* canvas = getComponentInChildren<engine::ui::Canvas>(true)) {
        canvas->setSortingOrder(kSortingOrder);
    }
    if (HideButton* button = getComponentInChildren<HideButton>(true)) {
        _hideButton = *button;
        if (!closeHandler_) {
            closeHandler_ =
                CorvaneTools::Core::Delegate<>(this, &DebugInterstitial::CloseInterstitial);
        }
        // Removing before adding keeps a single subscription when Initialize runs again; otherwise
        // one click would raise the closing event twice. closeHandler_ is kept as a member so that
        // onDestroy can remove the same delegate.
        button->OnHideButtonClicked.remove(closeHandler_);
        button->OnHideButtonClicked.add(closeHandler_);
        button->SetHideTimer(timer);
    }
    if (auto* text = getComponentInChildren<engine::ui::Text>(true)) {
        _interstitialText = *text;
        text->setText(TextFor(timer, type));
    }
}

void DebugInterstitial::CloseInterstitial() {
    // The debug manager's handler destroys this panel during the call, so nothing that uses its
    // members should follow the invoke.
    OnInterstitialClosed.invoke(true);
}

void DebugInterstitial::MarkInterstitialAsFail() {
    OnInterstitialClosed.invoke(false);
}

void DebugInterstitial::onDestroy() {
    // The button may have been destroyed before the panel, in which case there is nothing to
    // unsubscribe from.
    if (HideButton* button = _hideButton.get()) {
        button->OnHideButtonClicked.remove(closeHandler_);
    }
}

} // namespace Corvane::Internal::Advertisement
