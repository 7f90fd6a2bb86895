// Cost of one physics step: 40 dynamic boxes and capsules on a floor, through our physics world
// and, for comparison, through a bare Bullet world built the same way (BM_Bare*), so that the
// difference is our overhead.
//
// PHYSICS_BENCH_ITERATIONS=n runs every case for exactly n iterations, so that instruction counts
// under callgrind repeat (compare n = 100 and n = 300 to leave out the set-up).
#include "tests/engine/physics/BodyPile.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Pile = engine::testing::BodyPile;

constexpr float kStep = Pile::kStep;
constexpr int kBodies = Pile::kBodies;

void fixedIterations(benchmark::internal::Benchmark* bench) {
    if (const char* iterations = std::getenv("PHYSICS_BENCH_ITERATIONS")) {
        bench->Iterations(std::atoll(iterations));
    }
}

// The same pile in Bullet alone, set up as our world sets up its objects: a static floor object,
// bodies of mass 1 with the same shapes, margins, damping and activation, the same solver
// settings, and one step of kStep without substeps.
class BarePile {
public:
    BarePile() {
        world_.setGravity({0.0f, -9.81f, 0.0f});
        world_.setForceUpdateAllAabbs(false);
        floorShape_.setMargin(0.04f);
        floor_.setCollisionShape(&floorShape_);
        floor_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor_.forceActivationState(ISLAND_SLEEPING);
        floor_.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0.0f, -0.5f, 0.0f}));
        world_.addCollisionObject(&floor_);
        const float angularDamping = 1.0f - std::exp(-0.05f);
        for (int i = 0; i < kBodies; ++i) {
            btCollisionShape* shape = i % 2 ? static_cast<btCollisionShape*>(&capsule_) : &box_;
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0.0f, angularDamping);
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
        reset();
    }
    ~BarePile() {
        for (auto& body : bodies_) {
            world_.removeRigidBody(body.get());
        }
        world_.removeCollisionObject(&floor_);
    }
    BarePile(const BarePile&) = delete;
    BarePile& operator=(const BarePile&) = delete;

    void reset() {
        for (int i = 0; i < kBodies; ++i) {
            Pile::StartPose pose = Pile::startPose(i);
            btTransform transform(
                btQuaternion(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w),
                {pose.position.x, pose.position.y, pose.position.z});
            btRigidBody& body = *bodies_[static_cast<std::size_t>(i)];
            body.setWorldTransform(transform);
            body.setInterpolationWorldTransform(transform);
            body.setLinearVelocity({0.0f, 0.0f, 0.0f});
            body.setAngularVelocity({0.0f, 0.0f, 0.0f});
            body.activate(true);
        }
    }
    void step() { world_.stepSimulation(kStep, 0, kStep); }
    void wakeAll() {
        for (auto& body : bodies_) {
            body->activate(true);
        }
    }
    int sleeping() const {
        int count = 0;
        for (const auto& body : bodies_) {
            count += body->isActive() ? 0 : 1;
        }
        return count;
    }
    int touching() {
        int count = 0;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            count += dispatcher_.getManifoldByIndexInternal(i)->getNumContacts() > 0 ? 1 : 0;
        }
        return count;
    }
    void setSolverIterations(int iterations) {
        world_.getSolverInfo().m_numIterations = iterations;
    }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btBoxShape floorShape_{btVector3(20.0f, 0.5f, 20.0f)};
    btBoxShape box_{btVector3(0.25f, 0.25f, 0.25f)};
    btCapsuleShape capsule_{0.2f, 0.4f};
    btCollisionObject floor_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The first two seconds after the drop: falling, tumbling, piling up. Restarted every 100
// steps (outside the timing). The argument is the number of solver iterations.
//
// Every restart repeats the same 100 steps, so the fastest run of each is the step's cost with
// the least interference from the rest of the machine; `quietest_us` is their mean. On a shared
// machine it moves far less than the mean time does.
template <class AnyPile>
void stepColliding(benchmark::State& state) {
    constexpr int kCycle = 100;
    AnyPile pile;
    pile.setSolverIterations(static_cast<int>(state.range(0)));
    std::array<double, kCycle> fastest;
    fastest.fill(std::numeric_limits<double>::infinity());
    int step = 0;
    for (auto _ : state) {
        if (step == kCycle) {
            state.PauseTiming();
            pile.reset();
            step = 0;
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        pile.step();
        std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        fastest[static_cast<std::size_t>(step)] =
            std::min(fastest[static_cast<std::size_t>(step)], took.count());
        ++step;
    }
    state.counters["touching"] = pile.touching();
    if (state.iterations() >= 3 * kCycle) {
        double sum = 0;
        for (double micros : fastest) {
            sum += micros;
        }
        state.counters["quietest_us"] = sum / kCycle;
    }
}

// A settled pile kept awake: every body resting on the floor or on others.
template <class AnyPile>
void stepRestingAwake(benchmark::State& state) {
    AnyPile pile;
    for (int i = 0; i < 150; ++i) {
        pile.step();
    }
    for (auto _ : state) {
        pile.wakeAll();
        pile.step();
    }
    state.counters["touching"] = pile.touching();
}

// The settled pile once Bullet has put it to sleep.
template <class AnyPile>
void stepRestingAsleep(benchmark::State& state) {
    AnyPile pile;
    for (int i = 0; i < 600; ++i) {
        pile.step();
    }
    for (auto _ : state) {
        pile.step();
    }
    state.counters["sleeping"] = pile.sleeping();
}

// Ours as BM_Step*, the bare Bullet world as BM_BareStep*.
BENCHMARK(stepColliding<Pile>)
    ->Name("BM_StepColliding")
    ->Arg(10)
    ->Arg(4)
    ->Apply(fixedIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(stepRestingAwake<Pile>)
    ->Name("BM_StepRestingAwake")
    ->Apply(fixedIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(stepRestingAsleep<Pile>)
    ->Name("BM_StepRestingAsleep")
    ->Apply(fixedIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(stepColliding<BarePile>)
    ->Name("BM_BareStepColliding")
    ->Arg(10)
    ->Arg(4)
    ->Apply(fixedIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(stepRestingAwake<BarePile>)
    ->Name("BM_BareStepRestingAwake")
    ->Apply(fixedIterations)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(stepRestingAsleep<BarePile>)
    ->Name("BM_BareStepRestingAsleep")
    ->Apply(fixedIterations)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
