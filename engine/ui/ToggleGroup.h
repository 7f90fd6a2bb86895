#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflected.h"

#include <vector>

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on: turning one on turns the others off. Unless
// allowSwitchOff, the last one on cannot be turned off.
class ToggleGroup : public core::Component {
public:
    CLIMB_REFLECTED(ToggleGroup);

    bool allowSwitchOff = false;

    bool anyTogglesOn() const;
    // Turns every other registered toggle off.
    void notifyToggleOn(Toggle& toggle, bool sendCallback = true);
    void setAllTogglesOff(bool sendCallback = true);

    void registerToggle(Toggle& toggle);
    void unregisterToggle(Toggle& toggle);

protected:
    bool receivesFrameSteps() const override { return false; }

private:
    std::vector<Toggle*> toggles_;
};

} // namespace engine::ui
