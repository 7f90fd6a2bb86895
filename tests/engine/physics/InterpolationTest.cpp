// Interpolating bodies at 60 frames a second over 50 Hz physics: what per-frame code reads from
// their Transforms, what the simulation keeps, and teleports.
#include "tests/engine/physics/PhysicsFixture.h"

#include <bit>
#include <cmath>
#include <functional>

namespace engine::testing {
namespace {

using math::Vector3;
using physics::Rigidbody;

// Per-frame code: reads the watched Transform every frame, counts physics steps, and may act.
class Probe : public core::Component {
public:
    core::Transform* watched = nullptr;
    std::vector<Vector3> seen;    // the Transform's position in each frame's update
    std::vector<float> fractions; // Time::fixedStepFraction() then
    std::vector<int> stepsSoFar;  // physics steps before that update
    std::function<void(int frame)> act;

protected:
    void onPhysicsStep() override { ++steps_; }
    void onUpdate() override {
        seen.push_back(watched->position());
        fractions.push_back(time::Time::fixedStepFraction());
        stepsSoFar.push_back(steps_);
        if (act) {
            act(static_cast<int>(seen.size()));
        }
    }

private:
    int steps_ = 0;
};

// Frames of 1/60 s over 0.02 s physics steps: one frame in six has no step.
class Interpolation : public PhysicsFixture {
protected:
    static constexpr float kSpeed = 2.0f;

    Interpolation() {
        engine_.setClock(std::make_unique<time::FixedStepClock>(1.0 / 60.0));
        physics_.setGravity(Vector3::zero);
    }

    // A body gliding along x at kSpeed, watched by a probe.
    Rigidbody& glider(bool interpolate) {
        Rigidbody& body = box("glider", {0.0f, 5.0f, 0.0f});
        body.setInterpolate(interpolate);
        body.setVelocity({kSpeed, 0.0f, 0.0f});
        probe_ = &object("probe", Vector3::zero).addComponent<Probe>();
        probe_->watched = &body.transform();
        return body;
    }

    Probe* probe_ = nullptr;
};

TEST_F(Interpolation, PerFrameCodeSeesTheBodyMoveEvenlyBetweenItsLastTwoSteps) {
    Rigidbody& body = glider(true);
    frames(30);
    ASSERT_EQ(probe_->seen.size(), 30u);
    for (std::size_t i = 0; i < probe_->seen.size(); ++i) {
        int steps = probe_->stepsSoFar[i];
        if (steps == 0) {
            EXPECT_FLOAT_EQ(probe_->seen[i].x, 0.0f);
            continue;
        }
        // Between the poses before and after the last step, as far as the clock has gone.
        float expected = kSpeed * kStep * (static_cast<float>(steps - 1) + probe_->fractions[i]);
        EXPECT_NEAR(probe_->seen[i].x, expected, 1e-4f) << "frame " << i + 1;
        EXPECT_FLOAT_EQ(probe_->seen[i].y, 5.0f);
    }
    // Every frame moves it by the frame's share of the motion, steps or no steps.
    for (std::size_t i = 3; i < probe_->seen.size(); ++i) {
        EXPECT_NEAR(probe_->seen[i].x - probe_->seen[i - 1].x, kSpeed / 60.0f, 1e-4f)
            << "frame " << i + 1;
    }
    // The simulation has the real pose.
    EXPECT_NEAR(body.position().x, kSpeed * kStep * probe_->stepsSoFar.back(), 1e-4f);
}

TEST_F(Interpolation, WithoutItTheTransformShowsEachStepAndJudders) {
    Rigidbody& body = glider(false);
    frames(30);
    int stills = 0;
    for (std::size_t i = 1; i < probe_->seen.size(); ++i) {
        EXPECT_NEAR(probe_->seen[i].x, kSpeed * kStep * probe_->stepsSoFar[i], 1e-4f);
        stills += probe_->seen[i].x == probe_->seen[i - 1].x ? 1 : 0;
    }
    EXPECT_GE(stills, 4); // a frame in six without a step stands still
    EXPECT_EQ(body.transform().position(), body.position());
}

// Setting the pose from code in a frame's update, in frames with and without a step before
// the next: the body is drawn from its new place on, never between the old and the new.
class InterpolationTeleport : public Interpolation, public ::testing::WithParamInterface<int> {};

TEST_P(InterpolationTeleport, IsNotSmeared) {
    const int teleportFrame = GetParam();
    Rigidbody& body = glider(true);
    const Vector3 target{10.0f, 8.0f, 0.0f};
    probe_->act = [&](int frame) {
        if (frame == teleportFrame) {
            body.transform().setPosition(target);
        }
    };
    frames(teleportFrame + 12);
    for (std::size_t i = 0; i < probe_->seen.size(); ++i) {
        const Vector3& seen = probe_->seen[i];
        if (static_cast<int>(i) < teleportFrame) {
            EXPECT_LT(seen.x, 1.0f);
            EXPECT_FLOAT_EQ(seen.y, 5.0f);
        } else {
            // From the new place on, moving on at the body's speed (it keeps its velocity).
            EXPECT_GE(seen.x, target.x - 1e-4f) << "frame " << i + 1;
            EXPECT_FLOAT_EQ(seen.y, target.y) << "frame " << i + 1;
        }
    }
    float after = probe_->seen[static_cast<std::size_t>(teleportFrame)].x - target.x;
    EXPECT_LE(after, kSpeed * 2.0f * kStep);
    EXPECT_NEAR(body.velocity().x, kSpeed, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(EveryPhaseOfTheSixFrameCycle, InterpolationTeleport,
                         ::testing::Values(3, 4, 5, 6, 7, 8));

// A falling box with a trigger on a child object beside it, which passes through a thin static
// bar as the box lands on the floor: the simulation and its callbacks are the same to the bit
// with the box drawn or not.
struct DropResult {
    std::vector<std::string> log;
    std::vector<std::uint32_t> bits;
};

DropResult drop(bool interpolate, float height) {
    runtime::Engine engine(std::make_unique<time::FixedStepClock>(1.0 / 60.0));
    time::Time::setFixedDeltaTime(0.02f);
    engine.world().scenes().createScene("Drop");
    physics::PhysicsWorld physics;
    physics.attach(engine.world());
    core::SceneObject& floor = core::SceneObject::create("floor");
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<physics::BoxCollider>(Vector3{20.0f, 1.0f, 20.0f});
    core::SceneObject& bar = core::SceneObject::create("bar");
    bar.transform().setPosition({1.8f, 1.5f, 0.0f});
    bar.addComponent<physics::BoxCollider>(Vector3{0.6f, 0.05f, 0.6f});
    core::SceneObject& box = core::SceneObject::create("box");
    box.transform().setPosition({0.3f, height, 0.0f});
    box.addComponent<physics::BoxCollider>(Vector3{1.0f, 1.0f, 1.0f});
    auto& body = box.addComponent<Rigidbody>();
    body.setInterpolate(interpolate);
    core::SceneObject& sensor =
        engine.world().createSceneObject("sensor", nullptr, &box.transform());
    sensor.transform().setLocalPosition({1.5f, 0.0f, 0.0f});
    sensor.addComponent<physics::BoxCollider>(Vector3{0.3f, 0.3f, 0.3f}).setTrigger(true);
    auto& recorder = bar.addComponent<Recorder>();
    auto& landing = box.addComponent<Recorder>();

    DropResult result;
    for (int frame = 1; frame <= 150; ++frame) {
        engine.runFrame();
        for (auto* source : {&recorder, &landing}) {
            for (const std::string& entry : source->log) {
                result.log.push_back(std::to_string(frame) + " " + entry);
            }
            source->log.clear();
        }
    }
    for (float value :
         {body.position().x, body.position().y, body.position().z, body.rotation().x,
          body.rotation().y, body.rotation().z, body.rotation().w, body.velocity().y}) {
        result.bits.push_back(std::bit_cast<std::uint32_t>(value));
    }
    return result;
}

TEST(InterpolationAndSimulation, DrawingABodyChangesNothingTheSimulationDoes) {
    // Drop heights a fraction of a step's fall apart, so that the sensor meets the thin bar at
    // every point of a step: a trigger following the drawn pose would meet it a step late.
    for (float height : {4.0f, 4.03f, 4.06f, 4.09f}) {
        DropResult drawn = drop(true, height);
        DropResult plain = drop(false, height);
        EXPECT_EQ(drawn.log, plain.log) << "from " << height;
        EXPECT_EQ(drawn.bits, plain.bits) << "from " << height;
        // The scene did what it is for: the sensor passed the bar and the box landed.
        EXPECT_GE(plain.log.size(), 5u);
    }
}

TEST_F(Interpolation, ABodyOnAnInterpolatingParentKeepsItsOwnDrawing) {
    physics_.setGravity({0.0f, -9.81f, 0.0f});
    Rigidbody& parent = box("parent", {0.0f, 10.0f, 0.0f});
    core::SceneObject& childObject = object("child", {3.0f, 10.0f, 0.0f}, &parent.transform());
    childObject.addComponent<physics::BoxCollider>(Vector3{1.0f, 1.0f, 1.0f});
    auto& child = childObject.addComponent<Rigidbody>();
    child.setInterpolate(false);
    child.setVelocity({0.0f, 3.0f, 0.0f});
    probe_ = &object("probe", Vector3::zero).addComponent<Probe>();
    probe_->watched = &parent.transform();
    int lagging = 0;
    probe_->act = [&](int) {
        EXPECT_NEAR((child.transform().position() - child.position()).magnitude(), 0.0f, 1e-5f);
        lagging += (parent.transform().position() - parent.position()).magnitude() > 1e-3f;
    };
    frames(30);
    EXPECT_GT(lagging, 20);
    // The child was never teleported by its parent's drawing: it flew on from its velocity.
    EXPECT_GT(child.velocity().y, 3.0f - 9.81f * 0.6f - 0.05f);
}

} // namespace
} // namespace engine::testing
