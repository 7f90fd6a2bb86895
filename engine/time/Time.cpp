/*
 * Turns clock readings into scaled and unscaled frame times and counts the physics steps they owe.
 * Constructing a Time makes it the one the static calls read, and destroying it restores its
 * predecessor. beginFrame() fills the accumulator that takePhysicsSteps() then drains.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <stdexcept>

namespace engine::time {

namespace {
Time* g_current = nullptr;
}

Time::Time() : previous_(g_current) {
    g_current = this;
}

Time::~Time() {
    if (g_current == this) {
        g_current = previous_;
    }
}

Time& Time::current() {
    if (g_current == nullptr) {
        throw std::logic_error("no engine clock is running");
    }
    return *g_current;
}

float Time::deltaTime() {
    const Time& t = current();
    // Inside a step the scale only matters as zero or not: at scale 0.5 a 0.02 s step still
    // reports 0.02, and slow motion comes from fewer steps.
    return t.inPhysicsStep_ ? t.fixedDeltaTime_ * (t.timeScale_ > 0 ? 1.0f : 0.0f) : t.deltaTime_;
}
float Time::unscaledDeltaTime() {
    const Time& t = current();
    return t.inPhysicsStep_ ? t.fixedDeltaTime_ : t.unscaledDeltaTime_;
}
double Time::time() {
    return current().time_;
}
double Time::unscaledTime() {
    return current().unscaledTime_;
}
double Time::realtimeSinceStartup() {
    return current().realtime_;
}
float Time::timeScale() {
    return current().timeScale_;
}
void Time::setTimeScale(float scale) {
    current().timeScale_ = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return current().fixedDeltaTime_;
}
void Time::setFixedDeltaTime(float step) {
    // A step of zero would keep takePhysicsSteps() looping forever.
    if (step > 0.0f) {
        current().fixedDeltaTime_ = step;
    }
}
float Time::maximumDeltaTime() {
    return current().maximumDeltaTime_;
}
void Time::setMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f) {
        current().maximumDeltaTime_ = seconds;
    }
}
std::uint64_t Time::frameCount() {
    return current().frameCount_;
}
bool Time::inPhysicsStep() {
    return current().inPhysicsStep_;
}
float Time::fixedStepFraction() {
    const Time& t = current();
    double fraction = t.physicsAccumulator_ / t.fixedDeltaTime_;
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

void Time::beginFrame(double clockNow) {
    double elapsed = clockNow - lastClock_;
    lastClock_ = clockNow;
    realtime_ = clockNow;
    // A clock that runs backwards gives 0, and a 2 s stall counts as 1/3 s by default, which also
    // bounds the physics steps owed. realtime_ keeps the full 2 s.
    unscaledDeltaTime_ = static_cast<float>(std::clamp(elapsed, 0.0, double(maximumDeltaTime_)));
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += unscaledDeltaTime_;
    time_ += deltaTime_;
    physicsAccumulator_ += deltaTime_;
    ++frameCount_;
}

int Time::takePhysicsSteps() {
    int steps = 0;
    // A tiny tolerance keeps a frame of exactly n fixed steps from rounding down to n - 1.
    const double step = fixedDeltaTime_;
    // What is left, less than one step, waits for the next frame.
    while (physicsAccumulator_ + 1e-9 >= step) {
        physicsAccumulator_ -= step;
        ++steps;
    }
    return steps;
}

} // namespace engine::time
