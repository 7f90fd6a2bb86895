#pragma once

#include <cstddef>

namespace engine::tween {

// Storage figures; `growthEvents` counts every time storage had to grow past what
// setCapacity reserved (or past nothing, without setCapacity). Within the reserved capacity
// it stays put: tween work then allocates nothing.
struct TweenStats {
    std::size_t tweenCapacity = 0;
    std::size_t sequenceCapacity = 0;
    std::size_t activeListCapacity = 0;
    std::size_t liveTweens = 0; // includes tweens and callbacks owned by sequences
    std::size_t liveSequences = 0;
    std::size_t growthEvents = 0;
};

} // namespace engine::tween
