#pragma once

#include "engine/device/HapticsBackend.h"

namespace engine::device {

// Ignores every pulse: desktops, headless runs, devices without a vibrator.
class NullHaptics final : public HapticsBackend {
public:
    void play(HapticPulse) override {}
};

} // namespace engine::device
