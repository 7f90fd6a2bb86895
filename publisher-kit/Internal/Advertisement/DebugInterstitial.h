#pragma once

#include "CorvaneTools/core/MulticastDelegate.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "publisher-kit/Internal/Advertisement/HideButton.h"
#include "publisher-kit/Internal/Advertisement/InterstitialDebugType.h"

#include <string>

namespace Corvane::Internal::Advertisement {

// The on-screen panel that stands in for a full-screen advertisement: a text, a close button
// that unlocks after a timer, and a failure button.
class DebugInterstitial : public engine::core::Component {
public:
    CLIMB_REFLECTED(DebugInterstitial);

    static constexpr int kSortingOrder = 10;

    // Raised with true when closed, false when marked as failed.
    CorvaneTools::Core::MulticastDelegate<bool> OnInterstitialClosed;

    void Initialize(float timer, InterstitialDebugType type);
    void CloseInterstitial();
    void MarkInterstitialAsFail();

    // The panel's text for a timer and a type.
    static std::string TextFor(float timer, InterstitialDebugType type);

    engine::object::Ref<HideButton> _hideButton;
    engine::object::Ref<engine::ui::Text> _interstitialText;

protected:
    bool receivesFrameSteps() const override { return false; }
    void onDestroy() override;

private:
    CorvaneTools::Core::Delegate<> closeHandler_;
};

} // namespace Corvane::Internal::Advertisement
