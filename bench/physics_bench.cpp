// Cost of one physics step: 40 dynamic boxes and capsules on a floor.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using engine::core::SceneObject;
using engine::math::Quaternion;
using engine::math::Vector3;
using engine::physics::Rigidbody;

constexpr float kStep = 0.02f;
constexpr int kBodies = 40;

// A floor and 40 bodies in two loose layers, tilted so that they tumble into each other.
class Pile {
public:
    Pile() {
        engine_.world().scenes().createScene("Bench");
        physics_.attach(engine_);
        SceneObject& floor = SceneObject::create("floor");
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<engine::physics::BoxCollider>(Vector3{40.0f, 1.0f, 40.0f});
        for (int i = 0; i < kBodies; ++i) {
            SceneObject& object = SceneObject::create(i % 2 ? "capsule" : "box");
            if (i % 2 == 0) {
                object.addComponent<engine::physics::BoxCollider>(Vector3{0.5f, 0.5f, 0.5f});
            } else {
                object.addComponent<engine::physics::CapsuleCollider>(0.2f, 0.8f);
            }
            bodies_.push_back(&object.addComponent<Rigidbody>());
        }
        reset();
    }

    void reset() {
        for (int i = 0; i < kBodies; ++i) {
            int layer = i / 20;
            int cell = i % 20;
            Vector3 position{(cell % 5) * 0.6f - 1.2f, 0.6f + layer * 0.9f,
                             (cell / 5) * 0.6f - 0.9f};
            Rigidbody& body = *bodies_[static_cast<std::size_t>(i)];
            body.transform().setPositionAndRotation(
                position, Quaternion::euler(15.0f * i, 7.0f * i, 11.0f * i));
            body.setVelocity(Vector3::zero);
            body.setAngularVelocity(Vector3::zero);
            body.wakeUp();
        }
    }

    void step() { physics_.step(kStep); }
    void wakeAll() {
        for (Rigidbody* body : bodies_) {
            body->wakeUp();
        }
    }
    int sleeping() const {
        int count = 0;
        for (const Rigidbody* body : bodies_) {
            count += body->isSleeping() ? 1 : 0;
        }
        return count;
    }
    engine::physics::PhysicsWorld& physics() { return physics_; }

private:
    engine::core::Engine engine_;
    engine::physics::PhysicsWorld physics_;
    std::vector<Rigidbody*> bodies_;
};

// The first two seconds after the drop: falling, tumbling, piling up. Restarted every 100
// steps (outside the timing). The argument is the number of solver iterations.
void BM_StepColliding(benchmark::State& state) {
    Pile pile;
    pile.physics().setSolverIterations(static_cast<int>(state.range(0)));
    int steps = 0;
    for (auto _ : state) {
        if (steps++ == 100) {
            state.PauseTiming();
            pile.reset();
            steps = 1;
            state.ResumeTiming();
        }
        pile.step();
    }
    state.counters["touching"] = pile.physics().touchingPairCount();
}
BENCHMARK(BM_StepColliding)->Arg(10)->Arg(4)->Unit(benchmark::kMicrosecond);

// A settled pile kept awake: every body resting on the floor or on others.
void BM_StepRestingAwake(benchmark::State& state) {
    Pile pile;
    for (int i = 0; i < 150; ++i) {
        pile.step();
    }
    for (auto _ : state) {
        pile.wakeAll();
        pile.step();
    }
    state.counters["touching"] = pile.physics().touchingPairCount();
}
BENCHMARK(BM_StepRestingAwake)->Unit(benchmark::kMicrosecond);

// The settled pile once Bullet has put it to sleep.
void BM_StepRestingAsleep(benchmark::State& state) {
    Pile pile;
    for (int i = 0; i < 600; ++i) {
        pile.step();
    }
    for (auto _ : state) {
        pile.step();
    }
    state.counters["sleeping"] = pile.sleeping();
}
BENCHMARK(BM_StepRestingAsleep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
