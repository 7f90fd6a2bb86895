#pragma once

namespace CorvaneTools::Core::Extensions {

// Timers measured on the game clock (engine::time::Time::time()).
class TimeX {
public:
    // duration <= now - startTime.
    static bool IsTimeUp(float startTime, float duration);
    // (now - startTime) / duration clamped to 0 .. 1 (a zero duration gives 1 once started,
    // and NaN at the start itself).
    static float TimeProgression(float startTime, float duration);
};

} // namespace CorvaneTools::Core::Extensions
