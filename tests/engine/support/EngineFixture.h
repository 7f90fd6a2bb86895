#pragma once

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/LogCapture.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

// A running engine with a fixed 0.1 s frame step and one empty active scene.
class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kStep = 0.1;

    EngineFixture()
        : engine_(std::make_unique<time::FixedStepClock>(kStep)),
          scene_(&engine_.world().scenes().createScene("Test")) {}

    core::World& world() { return engine_.world(); }
    core::Scene& scene() { return *scene_; }
    void frames(int count) { engine_.runFrames(count); }

    runtime::Engine engine_;
    core::Scene* scene_;
};

} // namespace engine::testing
