/*
 * Checks what a single virtual camera computes: where its body stands relative to a followed
 * target, how damping closes a gap, where it aims and how noise shakes it. Some tests run whole
 * engine frames and read the pose on screen, others call updateState directly and choose the time
 * step themselves. The shake is part of the camera's state but not of its transform, and the noise
 * helpers measure it as the difference between the two. The last test records a scripted run in an
 * engine of its own, twice, and expects identical poses.
 */
#include "VcamFixture.h"
#include "engine/core/Component.h"
#include "engine/math/MathUtil.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"
#include "engine/vcam/NoiseSettings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace engine::vcam {
namespace {

using math::Quaternion;
using math::Vector3;

constexpr float kTolerance = 1e-4f;

// Moves a transform to a new place in its per-frame step, as game code does.
class Mover : public core::Component {
public:
    // Has to be set before the first frame, because onUpdate uses it without a check.
    core::Transform* target = nullptr;
    // Added once per frame, whatever the frame's length.
    Vector3 step;

protected:
    void onUpdate() override { target->setPosition(target->position() + step); }
};

class VirtualCameraTest : public testing::VcamFixture {
protected:
    NoiseSettings& makeShakeProfile() {
        auto& profile = world().createDataAsset<NoiseSettings>();
        // The first vector of a layer holds its amplitudes per axis. The two position layers add
        // up, so x can move by at most 0.5 + 0.1.
        profile.position = {{Vector3(0.5f, 0.3f, 0.1f), Vector3(1.3f, 2.1f, 0.7f)},
                            {Vector3(0.1f, 0.1f, 0.0f), Vector3(5.0f, 4.0f, 1.0f)}};
        // The shake turns about y alone. That lets a test expect the rotation angle to grow in
        // proportion to the gain, which wouldn't hold exactly for turns about several axes
        // combined.
        profile.rotation = {{Vector3(0.0f, 2.0f, 0.0f), Vector3(0.0f, 1.7f, 0.0f)}};
        profile.notifyLoaded();
        return profile;
    }
    // Camera-local position offset and rotation angle the noise adds to a camera's pose.
    static Vector3 positionNoise(const VirtualCamera& camera) {
        // The difference is in world axes; undoing the camera's rotation brings it into the
        // camera's own axes.
        return camera.transform().rotation().inverse() *
               (camera.state().position - camera.transform().position());
    }
    static float rotationNoise(const VirtualCamera& camera) {
        // The angle has no sign, so it tells how far the noise turns the camera, not which way.
        return Quaternion::angle(camera.state().rotation, camera.transform().rotation());
    }
};

TEST_F(VirtualCameraTest, TheBodyKeepsTheTargetAtTheCameraDistanceAlongItsForward) {
    struct Case {
        const char* name;
        Vector3 euler;
        float distance;
        Vector3 targetOffset;
        Vector3 cameraOffset;
        Vector3 expected;
    };
    // The target stands at (0, 5, 0). A 90 degree yaw turns forward to +x and right to -z.
    const Case cases[] = {
        {"looking along z", {0, 0, 0}, 8.0f, {}, {}, {0, 5, -8}},
        {"turned a quarter", {0, 90, 0}, 8.0f, {}, {}, {-8, 5, 0}},
        {"framing a point above", {0, 0, 0}, 4.0f, {0, 1, 0}, {}, {0, 6, -4}},
        {"shifted right", {0, 0, 0}, 8.0f, {}, {2, 0, 0}, {2, 5, -8}},
        {"shifted right when turned", {0, 90, 0}, 8.0f, {}, {2, 0, 0}, {-8, 5, -2}},
        {"pitched down", {90, 0, 0}, 3.0f, {}, {}, {0, 8, 0}},
    };
    core::Transform& target = makeTarget("Climber", {0, 5, 0});
    // Without blending, a case's camera is fully on screen in its first frame.
    brain().defaultBlend = {BlendStyle::Cut, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VirtualCamera& camera =
            makeCamera(c.name, 1, Vector3(50, 50, 50), Quaternion::euler(c.euler));
        camera.follow = &target;
        camera.body.cameraDistance = c.distance;
        camera.body.targetOffset = c.targetOffset;
        camera.body.cameraOffset = c.cameraOffset;
        frames(1);
        EXPECT_LT(Vector3::distance(shownPosition(), c.expected), kTolerance)
            << ::testing::PrintToString(shownPosition());
        // The body moves the virtual camera's own transform too, not just the real camera.
        EXPECT_LT(Vector3::distance(camera.transform().position(), c.expected), kTolerance);
        EXPECT_TRUE(math::approximatelyEqual(shownRotation(), Quaternion::euler(c.euler)));
        // The cases share priority 1, so a finished camera is taken out of the competition.
        camera.setEnabled(false);
    }
}

TEST_F(VirtualCameraTest, DistanceAndTargetChangesShowInTheSameFrame) {
    core::Transform& target = makeTarget("Climber", Vector3::zero);
    VirtualCamera& camera = makeCamera("Gameplay", 1);
    camera.follow = &target;
    camera.body.cameraDistance = 8.0f;
    // The target moves during the frame, in a component's update. The camera has to be placed
    // after that step, or the picture would lag one frame behind.
    auto& mover = core::SceneObject::create("Mover").addComponent<Mover>();
    mover.target = &target;
    mover.step = {0, 1, 0};
    frames(1);
    EXPECT_EQ(shownPosition(), Vector3(0, 1, -8));
    for (float distance : {12.0f, 9.5f, 20.0f}) {
        camera.body.cameraDistance = distance;
        // Read before the frame runs, so the step the mover is about to take is added.
        const float height = target.position().y + 1.0f;
        frames(1);
        EXPECT_EQ(shownPosition(), Vector3(0, height, -distance));
    }
}

TEST_F(VirtualCameraTest, DampingClosesNinetyNinePercentOfAGapInItsTime) {
    core::Transform& target = makeTarget("Climber", Vector3::zero);
    VirtualCamera& camera = makeCamera("Gameplay", 1);
    camera.follow = &target;
    camera.body.cameraDistance = 8.0f;
    // Only z is damped, with a time of one second. The share of the gap left after t seconds is
    // 0.01 to the power t.
    camera.body.damping = {0.0f, 0.0f, 1.0f};
    frames(1);
    EXPECT_EQ(shownPosition(), Vector3(0, 0, -8)) << "a camera starts where it should be";

    // Opens a gap of 10 along z, from -8 to -18, while x jumps by 3 without damping.
    camera.body.cameraDistance = 18.0f;
    target.setPosition({3, 0, 0});
    frames(1);
    EXPECT_NEAR(shownPosition().x, 3.0f, kTolerance) << "undamped axes follow hard";
    // Five frames after the change, 0.5 seconds, a tenth of the gap is left: -18 + 1 = -17. After
    // ten frames it is a hundredth, which gives -17.9.
    frames(4);
    EXPECT_NEAR(shownPosition().z, -17.0f, 1e-3f) << "after half the time 10% of the gap is left";
    frames(5);
    EXPECT_NEAR(shownPosition().z, -17.9f, 1e-3f);

    // Not shown for a while: the camera starts afresh where it should be.
    camera.setEnabled(false);
    frames(1);
    camera.body.cameraDistance = 30.0f;
    camera.setEnabled(true);
    frames(1);
    // The camera's own transform is read here, since the brain may still be blending the picture
    // from its last pose. Easing on from -17.9 would not reach -30 in one frame.
    EXPECT_NEAR(camera.transform().position().z, -30.0f, kTolerance);
}

TEST_F(VirtualCameraTest, TheAimTurnsTheCameraToItsLookAtTarget) {
    core::Transform& target = makeTarget("Focus", {10, 0, 0});
    VirtualCamera& camera = makeCamera("Watcher", 1, Vector3(0, 0, -10));
    camera.lookAt = &target;
    // The point looked at is (10, 0, 0) + (0, 0, 10). Seen from (0, 0, -10) it lies in direction
    // (10, 0, 20), the vector normalised below.
    camera.lookAtOffset = {0, 0, 10};
    frames(1);
    EXPECT_EQ(shownPosition(), Vector3(0, 0, -10));
    const Vector3 forward = shownRotation() * Vector3::forward;
    EXPECT_LT(Vector3::distance(forward, Vector3(10, 0, 20) / Vector3(10, 0, 20).magnitude()),
              kTolerance);

    camera.lookAt.reset();
    // With the aim gone, nothing overwrites a rotation set by hand.
    camera.transform().setRotation(Quaternion::euler(0, -30, 0));
    frames(1);
    EXPECT_TRUE(math::approximatelyEqual(shownRotation(), Quaternion::euler(0, -30, 0)))
        << "without a look-at target the camera keeps its own rotation";
}

TEST_F(VirtualCameraTest, ZeroAmplitudeGainMeansNoShake) {
    NoiseSettings& profile = makeShakeProfile();
    VirtualCamera& camera =
        makeCamera("Gameplay", 1, Vector3(1, 2, 3), Quaternion::euler(10, 20, 0));
    camera.noise.profile = &profile;
    frames(3);
    // Shows first that the profile has an effect, or the stillness below would prove nothing.
    EXPECT_GT(positionNoise(camera).magnitude(), 1e-3f) << "the profile does shake";
    EXPECT_NE(shownPosition(), Vector3(1, 2, 3));

    camera.noise.amplitudeGain = 0.0f;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        // Compared exactly: a zero gain must leave no remainder at all.
        EXPECT_EQ(shownPosition(), Vector3(1, 2, 3));
        EXPECT_EQ(camera.state().rotation, camera.transform().rotation());
    }
    // The gain is turned back up so that the missing profile is the one reason left for a still
    // camera.
    camera.noise.amplitudeGain = 1.0f;
    camera.noise.profile.reset();
    frames(1);
    EXPECT_EQ(shownPosition(), Vector3(1, 2, 3)) << "no profile, no shake";
}

TEST_F(VirtualCameraTest, AmplitudeGainScalesTheShakeLinearly) {
    NoiseSettings& profile = makeShakeProfile();
    // Both cameras get the same rotation and the same time steps and read the same noise, so the
    // gain is the one difference between them.
    VirtualCamera& unit = makeCamera("Unit", 0, {}, Quaternion::euler(0, 40, 0));
    VirtualCamera& scaled = makeCamera("Scaled", 0, {}, Quaternion::euler(0, 40, 0));
    unit.noise.profile = scaled.noise.profile = &profile;
    scaled.noise.amplitudeGain = 2.5f;
    for (int i = 0; i < 20; ++i) {
        unit.updateState(0.1f);
        scaled.updateState(0.1f);
        const Vector3 expected = positionNoise(unit) * 2.5f;
        EXPECT_LT(Vector3::distance(positionNoise(scaled), expected), kTolerance) << i;
        // The wider tolerance allows for rounding when an angle is taken from two quaternions.
        EXPECT_NEAR(rotationNoise(scaled), rotationNoise(unit) * 2.5f, 1e-2f) << i;
    }
}

TEST_F(VirtualCameraTest, FrequencyGainSpeedsUpTheNoiseTime) {
    NoiseSettings& profile = makeShakeProfile();
    VirtualCamera& normal = makeCamera("Normal", 0);
    VirtualCamera& fast = makeCamera("Fast", 0);
    normal.noise.profile = fast.noise.profile = &profile;
    fast.noise.frequencyGain = 2.0f;
    for (int i = 1; i <= 10; ++i) {
        // Two steps at normal speed match one step at double gain, so both noise clocks stand at
        // 0.2 * i after round i.
        normal.updateState(0.1f);
        normal.updateState(0.1f);
        fast.updateState(0.1f);
        EXPECT_NEAR(fast.noiseTime(), normal.noiseTime(), 1e-5f);
        EXPECT_LT(Vector3::distance(positionNoise(fast), positionNoise(normal)), kTolerance) << i;
    }
    fast.noise.frequencyGain = 0.0f;
    // Taken before the update, so it holds the last offset from when the clock was still running.
    const Vector3 frozen = positionNoise(fast);
    fast.updateState(0.1f);
    EXPECT_EQ(positionNoise(fast), frozen) << "zero frequency gain holds the shake still";
}

TEST_F(VirtualCameraTest, NoiseRunsOnTheBrainsClock) {
    NoiseSettings& profile = makeShakeProfile();
    VirtualCamera& camera = makeCamera("Gameplay", 1);
    camera.noise.profile = &profile;
    frames(4);
    EXPECT_NEAR(camera.noiseTime(), 0.4f, kTolerance);
    // Game time stands still, and so does the noise clock, until the brain ignores the time scale.
    // Three more frames then add 0.3 seconds to the 0.4.
    time::Time::setTimeScale(0.0f);
    frames(3);
    EXPECT_NEAR(camera.noiseTime(), 0.4f, kTolerance) << "paused game time holds the shake";
    brain().ignoreTimeScale = true;
    frames(3);
    EXPECT_NEAR(camera.noiseTime(), 0.7f, kTolerance);
}

TEST_F(VirtualCameraTest, NoiseOffsetsComeFromThePerlinFieldWithinTheAmplitudes) {
    NoiseSettings profile;
    // The y amplitude is zero, so y has to stay exactly 0 although its layer is sampled like the
    // others. There is no rotation layer, so the rotation stays zero as well.
    profile.position = {{Vector3(1.0f, 0.0f, 3.0f), Vector3(1.0f, 1.0f, 2.0f)}};
    Vector3 position;
    Vector3 rotation;
    bool moved[3] = {};
    Vector3 previous;
    for (int i = 0; i < 100; ++i) {
        profile.sample(static_cast<float>(i) * 0.05f, 0.0f, position, rotation);
        EXPECT_LE(std::fabs(position.x), 1.0f);
        EXPECT_EQ(position.y, 0.0f);
        EXPECT_LE(std::fabs(position.z), 3.0f);
        EXPECT_EQ(rotation, Vector3::zero);
        for (int axis = 0; axis < 3; ++axis) {
            // The first sample has no predecessor to differ from, hence the test for i > 0.
            moved[axis] = moved[axis] || (i > 0 && position[axis] != previous[axis]);
        }
        previous = position;
    }
    EXPECT_TRUE(moved[0]);
    EXPECT_FALSE(moved[1]);
    EXPECT_TRUE(moved[2]);
    Vector3 seeded;
    // Both calls use the same time, so a different result can come only from the seed.
    profile.sample(0.3f, 17.5f, seeded, rotation);
    profile.sample(0.3f, 0.0f, position, rotation);
    EXPECT_NE(seeded, position) << "the seed moves the camera to another part of the field";
}

// One scripted run: a follow camera shaking while it pulls back, then a blend to a second one.
std::vector<CameraState> recordRun() {
    // The clock hands out the same 0.1 second step in every run, whatever the real time. Engine,
    // scene and cameras are created afresh and go away on return, so nothing in them carries over
    // to a second run.
    runtime::Engine engine(std::make_unique<time::FixedStepClock>(0.1));
    engine.world().scenes().createScene("Run");
    core::SceneObject& cameraObject = core::SceneObject::create("Main Camera");
    cameraObject.addComponent<render::Camera>();
    auto& brain = cameraObject.addComponent<CameraBrain>();
    brain.defaultBlend = {BlendStyle::EaseInOut, 0.7f};
    auto& profile = engine.world().createDataAsset<NoiseSettings>();
    profile.position = {{Vector3(0.4f, 0.4f, 0.0f), Vector3(3.0f, 2.0f, 1.0f)}};
    profile.rotation = {{Vector3(1.0f, 1.0f, 0.5f), Vector3(2.0f, 2.5f, 1.5f)}};
    core::Transform& climber = core::SceneObject::create("Climber").transform();
    auto& gameplay = core::SceneObject::create("Gameplay").addComponent<VirtualCamera>();
    gameplay.priority = 1;
    gameplay.follow = &climber;
    gameplay.body.damping = {0.3f, 0.3f, 0.5f};
    gameplay.noise.profile = &profile;
    auto& overview = core::SceneObject::create("Overview").addComponent<VirtualCamera>();
    overview.transform().setPosition({5, 20, -5});
    overview.lookAt = &climber;

    std::vector<CameraState> shown;
    for (int frame = 0; frame < 40; ++frame) {
        climber.setPosition({0, 0.3f * static_cast<float>(frame), 0});
        gameplay.body.cameraDistance = 8.0f + 0.1f * static_cast<float>(frame);
        // The shake comes in bursts: frames 0 to 2 of every ten have gain 5, the rest none. The
        // burst at frame 30 falls into the blend that starts at 25, so a shaking outgoing camera
        // is covered too.
        gameplay.noise.amplitudeGain = frame % 10 < 3 ? 5.0f : 0.0f;
        if (frame == 25) {
            // Two beats the gameplay camera's 1. The 0.7 second blend ends well before the 40
            // frames are over, so the run also records the second camera on its own.
            overview.priority = 2;
        }
        engine.runFrames(1);
        // Stores copies of the pose really shown, taken from the object that holds the brain,
        // together with the lens of the brain's state.
        shown.push_back({brain.transform().position(), brain.transform().rotation(),
                         brain.currentState().lens});
    }
    return shown;
}

TEST(VirtualCameraDeterminismTest, TheSameRunShowsTheSamePosesEveryTime) {
    const std::vector<CameraState> first = recordRun();
    const std::vector<CameraState> second = recordRun();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Compared without a tolerance: a repeated run has to match to the last bit, not just
        // closely.
        EXPECT_EQ(first[i], second[i]) << "frame " << i;
    }
    // Guards against two runs that agree because nothing moved in either.
    EXPECT_NE(first[1].position, first[2].position);
}

} // namespace
} // namespace engine::vcam
