#include "engine/backend/sdl/FrameLimiter.h"

#include <thread>

namespace engine::backend::sdl {

void FrameLimiter::wait(int framesPerSecond) {
    Clock::time_point now = Clock::now();
    if (framesPerSecond <= 0) {
        rate_ = 0;
        return;
    }
    auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / static_cast<double>(framesPerSecond)));
    if (rate_ != framesPerSecond || now > next_ + period) {
        next_ = now; // first frame at this rate, or far behind: start counting from here
        rate_ = framesPerSecond;
    }
    next_ += period;
    if (next_ > now) {
        std::this_thread::sleep_until(next_);
    }
}

} // namespace engine::backend::sdl
