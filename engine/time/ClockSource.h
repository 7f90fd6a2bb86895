#pragma once

#include <chrono>

namespace engine::time {

// Where frame times come from: the real clock in a window, a fixed step in tests and the
// headless runner (so that a run is the same every time).
class ClockSource {
public:
    virtual ~ClockSource() = default;
    // Seconds since the source started; called once per frame.
    virtual double now() = 0;
};

class RealClock final : public ClockSource {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Every frame is exactly `step` seconds after the previous one (the first one too).
class FixedStepClock final : public ClockSource {
public:
    explicit FixedStepClock(double step) : step_(step) {}
    double now() override {
        elapsed_ += step_;
        return elapsed_;
    }
    double step() const { return step_; }
    void setStep(double step) { step_ = step; }

private:
    double step_;
    double elapsed_ = 0.0;
};

} // namespace engine::time
