#pragma once

#include "engine/routine/FrameTimes.h"
#include "engine/routine/RoutineScheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace engine::routine::testing {

// Counts destructions of a routine's local, to prove frames are destroyed exactly once.
class Tracker {
public:
    explicit Tracker(int& destroyed) : destroyed_(destroyed) {}
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;
    ~Tracker() { ++destroyed_; }

private:
    int& destroyed_;
};

// A scheduler driven by a fixed-step clock, with errors collected instead of printed. Members a
// routine may reference are declared before the scheduler, so they outlive its routines.
class RoutineFixture : public ::testing::Test {
protected:
    RoutineFixture() {
        scheduler.setErrorHandler(
            [this](std::string_view message) { errors.emplace_back(message); });
    }

    // One frame: `dt` real seconds, `dt * timeScale` game seconds.
    void tick(double dt = 0.1, double timeScale = 1.0) {
        ++tickNumber;
        times.frame += 1;
        times.realTime += dt;
        times.gameTime += dt * timeScale;
        scheduler.tick(times);
    }
    void frame() {
        tick();
        scheduler.endOfFrame();
    }

    std::vector<std::string> errors;
    std::vector<std::string> log;
    int tickNumber = 0;
    FrameTimes times{};
    RoutineScheduler scheduler;
};

} // namespace engine::routine::testing
