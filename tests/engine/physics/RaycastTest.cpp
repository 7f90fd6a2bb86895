/*
 * Casts rays down a column holding a trigger zone at y = 4, a box on layer 4 at y = 2 and the
 * floor. No frames are run, so queries must work on freshly created or moved objects without
 * waiting for a step. The tests vary mask, trigger flag, length and direction, and check which
 * collider and which body are reported.
 */
#include "PhysicsFixture.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::BoxCollider;
using physics::PhysicsWorld;
using physics::Rigidbody;
using physics::SphereCollider;

class Raycast : public PhysicsFixture {
protected:
    void SetUp() override {
        physics_.setGravity(Vector3::zero);
        slab = &floor();
        body = &box("box", {0.0f, 2.0f, 0.0f});
        body->sceneObject().setLayer(4);
        core::SceneObject& zone = object("zone", {0.0f, 4.0f, 0.0f});
        zone.addComponent<BoxCollider>().setTrigger(true);
        trigger = zone.getComponent<BoxCollider>();
    }

    core::SceneObject* slab = nullptr;
    Rigidbody* body = nullptr;
    BoxCollider* trigger = nullptr;
};

TEST_F(Raycast, HitsTheNearestSolidCollider) {
    // The direction has length 2 on purpose. The distance must still be in world units, 10 - 2.5 =
    // 7.5, so the ray is normalized first. The trigger above the box is skipped by default.
    auto hit = physics_.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -2.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, body->sceneObject().getComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, body);
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
    EXPECT_NEAR(Vector3::distance(hit->point, {0.0f, 2.5f, 0.0f}), 0.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
}

TEST_F(Raycast, LayerMaskTriggersAndLength) {
    Vector3 top{0.0f, 10.0f, 0.0f};
    Vector3 down{0.0f, -1.0f, 0.0f};
    // Clearing bit 4 hides the box, so the ray goes on to the floor, which has a collider but no
    // body.
    auto belowBox = physics_.raycast(top, down, 100.0f, PhysicsWorld::kAllLayers & ~(1u << 4));
    ASSERT_TRUE(belowBox);
    EXPECT_EQ(belowBox->collider, slab->getComponent<BoxCollider>());
    EXPECT_EQ(belowBox->rigidbody, nullptr);

    auto withTriggers = physics_.raycast(top, down, 100.0f, PhysicsWorld::kAllLayers, true);
    ASSERT_TRUE(withTriggers);
    EXPECT_EQ(withTriggers->collider, trigger);

    // Five units end at y = 5, just above the zone and the box.
    EXPECT_FALSE(physics_.raycast(top, down, 5.0f));
    EXPECT_FALSE(physics_.raycast(top, {0.0f, 1.0f, 0.0f}));
    // A zero direction cannot be normalized and has to count as a miss.
    EXPECT_FALSE(physics_.raycast(top, Vector3::zero));
}

TEST_F(Raycast, NamesTheColliderOfACompoundThatWasHit) {
    core::SceneObject& root = object("root", {10.0f, 2.0f, 0.0f});
    root.addComponent<Rigidbody>();
    SphereCollider* parts[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto& part =
            object(i == 0 ? "left" : "right", {9.0f + 2.0f * i, 2.0f, 0.0f}, &root.transform());
        // Both spheres belong to the one body on the root, so a hit must name the child's collider
        // but the root's Rigidbody.
        parts[i] = &part.addComponent<SphereCollider>(0.5f);
    }
    for (int i = 0; i < 2; ++i) {
        auto hit = physics_.raycast({9.0f + 2.0f * i, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, parts[i]);
        EXPECT_EQ(hit->rigidbody, root.getComponent<Rigidbody>());
    }
}

TEST_F(Raycast, SeesTransformMovesBeforeTheNextStep) {
    // Clears the column, leaving the lowered slab as the only solid target; its top is half a unit
    // above its origin.
    body->transform().setPosition({20.0f, 2.0f, 0.0f});
    slab->transform().setPosition({0.0f, -5.5f, 0.0f});
    auto hit = physics_.raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, -5.0f, 1e-3f);
}

} // namespace
} // namespace engine::testing
