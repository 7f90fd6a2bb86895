#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace CorvaneTools::PomelManager {

// The "loading" panel shown while a full-screen advertisement is being opened; its close
// button lets the player go on if the advertisement never shows.
class LoadingAdsBackground : public engine::core::Component {
public:
    CLIMB_REFLECTED(LoadingAdsBackground);

    std::function<void()> callback;

    void Activate(std::function<void()> _callback);
    void Deactivate();
    // Bound to the panel's close button.
    void ButtonClose();

protected:
    bool receivesFrameSteps() const override { return false; }
};

} // namespace CorvaneTools::PomelManager
