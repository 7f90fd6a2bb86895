#pragma once

#include <chrono>

namespace engine::backend::sdl {

// Holds the frame loop to a frame rate by sleeping out what is left of each frame. A rate of
// zero or below (Application's platform default) does not wait: vsync paces the loop then.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Call once per frame, after presenting it.
    void wait(int framesPerSecond);

private:
    Clock::time_point next_{};
    int rate_ = 0;
};

} // namespace engine::backend::sdl
