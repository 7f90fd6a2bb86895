/*
 * Builds a repeatable pile of bodies whose simulation advances only when step is called. The
 * constructor makes the scene, attaches the physics world, creates the floor and bodies, and then
 * calls reset, which places the bodies by startPose. Later calls to reset bring back the same
 * poses without creating objects again. The remaining methods drive the simulation or read its
 * state.
 */
#pragma once

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"

#include <vector>

namespace engine::testing {

// The physics benchmark's pile: a floor and 40 boxes and capsules in two loose layers, tilted
// so that they tumble into each other, in an engine of its own stepped by hand.
class BodyPile {
public:
    static constexpr float kStep = 0.02f;
    static constexpr int kBodies = 40;

    struct StartPose {
        math::Vector3 position;
        math::Quaternion rotation;
    };

    static StartPose startPose(int i) {
        // Each layer has 20 cells, 5 along x and 4 along z, 0.6 apart. Body 27 is cell 7 of layer
        // 1, which puts it at x 0, y 1.5, z -0.3.
        int layer = i / 20;
        int cell = i % 20;
        return {{(cell % 5) * 0.6f - 1.2f, 0.6f + layer * 0.9f, (cell / 5) * 0.6f - 0.9f},
                math::Quaternion::euler(15.0f * i, 7.0f * i, 11.0f * i)};
    }

    BodyPile() {
        engine_.world().scenes().createScene("Bench");
        physics_.attach(engine_.world());
        core::SceneObject& floor = core::SceneObject::create("floor");
        // The box is 1 high and centred at -0.5, so its top face lies at y = 0.
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<physics::BoxCollider>(math::Vector3{40.0f, 1.0f, 40.0f});
        for (int i = 0; i < kBodies; ++i) {
            core::SceneObject& object = core::SceneObject::create(i % 2 ? "capsule" : "box");
            if (i % 2 == 0) {
                object.addComponent<physics::BoxCollider>(math::Vector3{0.5f, 0.5f, 0.5f});
            } else {
                object.addComponent<physics::CapsuleCollider>(0.2f, 0.8f);
            }
            // Pushed in creation order, so that index i here is the same i that startPose takes in
            // reset.
            bodies_.push_back(&object.addComponent<physics::Rigidbody>());
        }
        reset();
    }

    // Restores poses and velocities and wakes each body, as some may have fallen asleep in an
    // earlier run. A solver iteration count set before stays as it is.
    void reset() {
        for (int i = 0; i < kBodies; ++i) {
            StartPose pose = startPose(i);
            physics::Rigidbody& body = *bodies_[static_cast<std::size_t>(i)];
            body.transform().setPositionAndRotation(pose.position, pose.rotation);
            body.setVelocity(math::Vector3::zero);
            body.setAngularVelocity(math::Vector3::zero);
            body.wakeUp();
        }
    }

    void step() { physics_.step(kStep); }
    void wakeAll() {
        for (physics::Rigidbody* body : bodies_) {
            body->wakeUp();
        }
    }
    int sleeping() const {
        int count = 0;
        for (const physics::Rigidbody* body : bodies_) {
            count += body->isSleeping() ? 1 : 0;
        }
        return count;
    }
    int touching() const { return physics_.touchingPairCount(); }
    void setSolverIterations(int iterations) { physics_.setSolverIterations(iterations); }

    physics::PhysicsWorld& physics() { return physics_; }
    const std::vector<physics::Rigidbody*>& bodies() const { return bodies_; }

private:
    // Members are destroyed in reverse order, so physics_ goes before the engine whose world it is
    // attached to; keep engine_ declared first.
    runtime::Engine engine_;
    physics::PhysicsWorld physics_;
    std::vector<physics::Rigidbody*> bodies_;
};

} // namespace engine::testing
