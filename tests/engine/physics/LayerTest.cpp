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
    EXPECT_FALSE(physics_.layersCollide(-1, 0));
    EXPECT_FALSE(physics_.layersCollide(0, 32));
}

struct LayerCase {
    const char* name;
    bool trigger;
    bool excludeFirst; // exclude the layers before the body is created
    bool moveToLayer;  // put the body on layer 8 only after it was created
};

class LayerFilter : public PhysicsFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerFilter, ExcludedLayersNeitherCollideNorTrigger) {
    auto& slab = floor();
    slab.setLayer(9);
    slab.getComponent<BoxCollider>()->setTrigger(GetParam().trigger);
    auto& floorLog = slab.addComponent<Recorder>();
    if (GetParam().excludeFirst) {
        physics_.setLayerCollision(8, 9, false);
    }
    auto& body = box("box", {0.0f, 0.6f, 0.0f});
    body.sceneObject().setLayer(GetParam().moveToLayer ? 0 : 8);
    frames(1);
    if (GetParam().moveToLayer) {
        body.sceneObject().setLayer(8);
    }
    if (!GetParam().excludeFirst) {
        physics_.setLayerCollision(9, 8, false);
    }
    floorLog.log.clear();
    body.transform().setPosition({0.0f, 2.0f, 0.0f});
    frames(60);
    EXPECT_LT(body.transform().position().y, -2.0f);
    EXPECT_TRUE(floorLog.log.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LayerFilter,
                         ::testing::Values(LayerCase{"SolidExcludedBefore", false, true, false},
                                           LayerCase{"SolidExcludedAfter", false, false, false},
                                           LayerCase{"TriggerExcluded", true, true, false},
                                           LayerCase{"BodyChangesLayer", false, true, true}),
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
