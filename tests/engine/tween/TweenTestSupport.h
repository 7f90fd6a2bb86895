#pragma once

#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace engine::tween::testing {

// A manager plus a few animated floats and a record of what happened, in order.
class TweenTest : public ::testing::Test {
protected:
    TweenTest() {
        tweens.setErrorHandler([this](std::string_view message) { errors.emplace_back(message); });
        tweens.setWarningHandler(
            [this](std::string_view message) { warnings.emplace_back(message); });
    }

    // `count` tween passes of `dt` seconds of both game and real time.
    void step(int count = 1, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            tweens.update(dt, dt);
        }
    }

    // Tweens `value` to `end` and counts setter calls in `sets`.
    TweenBuilder<float> tweenOf(float& value, float end, float duration) {
        return tweens.to<float>([&value] { return value; },
                                [this, &value](float v) {
                                    value = v;
                                    ++sets;
                                },
                                end, duration);
    }
    TweenBuilder<float> tweenX(float end, float duration = 1.0f) {
        return tweenOf(x, end, duration);
    }
    TweenBuilder<float> tweenY(float end, float duration = 1.0f) {
        return tweenOf(y, end, duration);
    }

    // A callback appending `entry` to the log.
    auto record(std::string entry) {
        return [this, entry = std::move(entry)] {
            log.push_back(entry);
        };
    }

    TweenManager tweens;
    float x = 0.0f;
    float y = 0.0f;
    int sets = 0;
    std::vector<std::string> log;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
};

// The core's liveness probe, played by a set of destroyed ids.
inline std::set<TargetId>& deadTargets() {
    static std::set<TargetId> dead;
    return dead;
}
inline bool isTargetAlive(TargetId id) {
    return deadTargets().count(id) == 0;
}

} // namespace engine::tween::testing
