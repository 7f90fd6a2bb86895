#pragma once

#include "engine/device/HapticPulse.h"

namespace engine::device {

// Plays vibration pulses on a device (platform code) or stands in for one.
class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void play(HapticPulse pulse) = 0;
};

} // namespace engine::device
