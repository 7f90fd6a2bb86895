#pragma once

#include <cstdint>

namespace engine::time {

// The clocks of the running game. One instance belongs to the engine; game code reads it
// through the static calls, which read the current instance.
class Time {
public:
    Time();
    ~Time();
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;

    // Seconds of game time the current frame covers (the fixed step inside a physics step).
    static float deltaTime();
    // The same, unaffected by the time scale.
    static float unscaledDeltaTime();
    // Game clock: sum of scaled frame times since start, in seconds.
    static double time();
    // Unscaled clock: sum of unscaled frame times since start.
    static double unscaledTime();
    // Real seconds since start, read from the clock source at the start of the frame.
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float step);
    // Longest frame the game clock advances by; longer real frames are clamped.
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static std::uint64_t frameCount();
    static bool inPhysicsStep();
    // How far the game clock is past the last physics step, as a fraction of the fixed step
    // (0 up to 1): where a pose drawn between the last two steps stands.
    static float fixedStepFraction();

    static Time& current();

    // Called by the frame loop with the clock source's reading at the start of a frame.
    void beginFrame(double clockNow);
    // Number of physics steps this frame owes (the accumulator is consumed by the caller).
    int takePhysicsSteps();
    void setInPhysicsStep(bool inside) { inPhysicsStep_ = inside; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    double lastClock_ = 0.0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double physicsAccumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    Time* previous_ = nullptr;
};

} // namespace engine::time
