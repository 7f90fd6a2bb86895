/*
 * Drops one box from height 3, expects it to settle at half its height, and prints what its
 * Recorder logged on the way.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

class Smoke : public PhysicsFixture {};

TEST_F(Smoke, BoxFallsAndRests) {
    floor();
    auto& body = box("box", {0, 3, 0});
    auto& rec = body.sceneObject().addComponent<Recorder>();
    frames(150);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
    for (auto& e : rec.log)
        std::printf("%s\n", e.c_str());
}

} // namespace
} // namespace engine::testing
