#pragma once

#include "engine/device/HapticsBackend.h"

#include <vector>

namespace engine::device {

// Remembers the pulses played, in order, so tests and bots can check the feedback.
class RecordingHaptics final : public HapticsBackend {
public:
    void play(HapticPulse pulse) override { pulses_.push_back(pulse); }

    const std::vector<HapticPulse>& pulses() const { return pulses_; }
    void clear() { pulses_.clear(); }

private:
    std::vector<HapticPulse> pulses_;
};

} // namespace engine::device
