/*
 * Adds the clock-source seconds read at the start of the current frame to the time captured at
 * construction, so readings within one frame agree.
 */
#include "engine/time/EngineWallClock.h"

#include "engine/time/Time.h"

namespace engine::time {

EngineWallClock::EngineWallClock() : base_(WallClock::current()), start_(base_.utc()) {}

WallClock::UtcTime EngineWallClock::utc() const {
    return start_ + std::chrono::duration_cast<Duration>(
                        std::chrono::duration<double>(Time::realtimeSinceStartup()));
}

std::chrono::seconds EngineWallClock::utcOffset(UtcTime when) const {
    return base_.utcOffset(when);
}

} // namespace engine::time
