/*
 * Checks which layers collide, first through the matrix's own queries and then by whether a box
 * lands on a slab or falls through it. Pairs are excluded before contact, while the box rests, or
 * by moving the box to another layer. Each test has its own physics world, so a change to the
 * matrix does not reach the next one.
 */
#include "PhysicsFixture.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::BoxCollider;
using physics::PhysicsWorld;

class Layers : public PhysicsFixture {};

TEST_F(Layers, MatrixIsSymmetricAndAllCollideByDefault) {
    for (int a = 0; a < PhysicsWorld::kLayerCount; ++a) {
        for (int b = 0; b < PhysicsWorld::kLayerCount; ++b) {
            ASSERT_TRUE(physics_.layersCollide(a, b));
        }
    }
    physics_.setLayerCollision(3, 31, false);
    EXPECT_FALSE(physics_.layersCollide(3, 31));
    EXPECT_FALSE(physics_.layersCollide(31, 3));
    EXPECT_TRUE(physics_.layersCollide(3, 3));
    EXPECT_TRUE(physics_.layersCollide(31, 30));
    physics_.setLayerCollision(31, 3, true);
    EXPECT_TRUE(physics_.layersCollide(3, 31));
    // An index outside the layers answers false on either side of the pair.
    EXPECT_FALSE(physics_.layersCollide(-1, 0));
    EXPECT_FALSE(physics_.layersCollide(0, 32));
}

struct LayerCase {
    const char* name;
    bool trigger;
    // Exclude the layers before anything lands, or once the box rests (asleep) on the floor.
    bool excludeFirst;
    // Exclude by moving the box onto layer 8 once it rests, rather than by the matrix.
    bool moveToLayer;
};

class LayerFilter : public PhysicsFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerFilter, ExcludedLayersNeitherCollideNorTrigger) {
    const LayerCase& c = GetParam();
    auto& slab = floor();
    slab.setLayer(9);
    slab.getComponent<BoxCollider>()->setTrigger(c.trigger);
    auto& floorLog = slab.addComponent<Recorder>();
    auto& body = box("box", {0.0f, 0.6f, 0.0f});
    // On layer 0 the exclusion set below does not concern the box yet; it takes effect when the
    // box moves to layer 8.
    body.sceneObject().setLayer(c.moveToLayer ? 0 : 8);
    if (c.excludeFirst || c.moveToLayer) {
        physics_.setLayerCollision(8, 9, false);
    }
    if (!c.excludeFirst) {
        frames(150);
        // Sleep matters here: the exclusion has to wake the box, or it would stay hanging where
        // the floor held it.
        ASSERT_TRUE(body.isSleeping());
        ASSERT_NEAR(body.transform().position().y, 0.5f, 0.02f);
        if (c.moveToLayer) {
            body.sceneObject().setLayer(8);
        } else {
            // Given in the opposite order to the call above, which must make no difference.
            physics_.setLayerCollision(9, 8, false);
        }
        // Drops the landing's entries, so the log holds only what the exclusion causes.
        floorLog.log.clear();
    }
    frames(60);
    // Free fall at 9.81 m/s² covers about 7 m in these 1.2 s, well past the limit.
    EXPECT_LT(body.transform().position().y, -2.0f);
    if (c.excludeFirst) {
        EXPECT_TRUE(floorLog.log.empty());
    } else {
        EXPECT_EQ(floorLog.log, (std::vector<std::string>{"end box"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayerFilter,
    ::testing::Values(LayerCase{"SolidExcludedBefore", false, true, false},
                      LayerCase{"SolidExcludedWhileResting", false, false, false},
                      LayerCase{"TriggerExcluded", true, true, false},
                      LayerCase{"BodyMovedToAnExcludedLayer", false, false, true}),
    CaseName{});

TEST_F(Layers, OtherLayersStillCollide) {
    floor().setLayer(9);
    physics_.setLayerCollision(8, 9, false);
    auto& body = box("box", {0.0f, 2.0f, 0.0f});
    body.sceneObject().setLayer(7);
    frames(100);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.02f);
}

} // namespace
} // namespace engine::testing
