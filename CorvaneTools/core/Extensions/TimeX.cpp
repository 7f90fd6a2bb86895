/*
 * Measures timers against the game clock without keeping state: the caller holds the start time,
 * which must come from the same clock.
 */
#include "CorvaneTools/core/Extensions/TimeX.h"

#include "engine/math/MathUtil.h"
#include "engine/time/Time.h"

namespace CorvaneTools::Core::Extensions {

namespace {
double elapsedSince(float startTime) {
    // The start is widened first so that the subtraction is done in double.
    return engine::time::Time::time() - static_cast<double>(startTime);
}
} // namespace

bool TimeX::IsTimeUp(float startTime, float duration) {
    return static_cast<double>(duration) <= elapsedSince(startTime);
}

float TimeX::TimeProgression(float startTime, float duration) {
    return engine::math::clamp01(static_cast<float>(elapsedSince(startTime) / duration));
}

} // namespace CorvaneTools::Core::Extensions
