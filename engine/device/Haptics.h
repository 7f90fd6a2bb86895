#pragma once

#include "engine/device/HapticPulse.h"
#include "engine/device/HapticsBackend.h"

namespace engine::device {

// Vibration feedback for the game. Static; main thread only. Pulses go to the installed
// backend (a do-nothing one by default) unless the player switched haptics off.
class Haptics {
public:
    static void light() { play(HapticPulse::Light); }
    static void heavy() { play(HapticPulse::Heavy); }
    static void success() { play(HapticPulse::Success); }
    static void play(HapticPulse pulse);

    static bool enabled();
    static void setEnabled(bool enabled);

    // Not owned; must outlive its installation. nullptr restores the do-nothing backend.
    static void setBackend(HapticsBackend* backend);
    static HapticsBackend& backend();
};

} // namespace engine::device
