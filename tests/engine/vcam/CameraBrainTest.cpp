/*
 * Checks how a camera brain chooses among virtual cameras, cuts or blends between them, and passes
 * the resulting pose and lens to the real camera. Many tests share one pattern: show camera A at
 * the origin, raise the priority of camera B ten units along x, then step frames and read the
 * position on screen. A frame lasts 0.1 seconds at normal time scale, so frame counts translate
 * directly into blend times. The frame that switches cameras starts the blend at time zero, and
 * the frames after it move the blend on. Tests that loop over a table remove both cameras after a
 * case, because the brain stays the same throughout.
 */
#include "VcamFixture.h"
#include "engine/core/World.h"
#include "engine/math/Curve.h"
#include "engine/vcam/BlendSettings.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace engine::vcam {
namespace {

using math::Quaternion;
using math::Vector3;

// Blend times are sums of 0.1 second steps and carry rounding errors, so poses in mid-blend are
// compared with this tolerance. End poses and cuts are compared exactly.
constexpr float kTolerance = 1e-4f;

class CameraBrainTest : public testing::VcamFixture {
protected:
    // A cut to at the origin, B ten units along x, not yet competing.
    void showAThenPrepareB() {
        // The cut matters when a table runs its second case: the brain still holds the last pose
        // of the previous one and would otherwise blend from it to A.
        brain().defaultBlend = {BlendStyle::Cut, 0.0f};
        a_ = &makeCamera("A", 1, Vector3::zero);
        // Priority 0 keeps B behind A's 1 until switchToB raises it.
        b_ = &makeCamera("B", 0, Vector3(10, 0, 0));
        frames(1);
        ASSERT_EQ(brain().activeVirtualCamera(), a_);
    }
    // Starts an A-to-B blend in the next frame.
    void switchToB(const BlendDefinition& blend) {
        // The blend is set before the frame in which the brain notices the new priority, since
        // that is when the blend is set up.
        brain().defaultBlend = blend;
        b_->priority = 2;
        // Uses up the switch frame. For a real blend its clock is then at 0 and A is still on
        // screen, so a later frames(5) means 0.5 seconds into the blend.
        frames(1);
        ASSERT_EQ(brain().activeVirtualCamera(), b_);
    }
    // Destroys A and B and lets the destruction complete, for the next case of a table.
    void removeAAndB() {
        // Both cameras go in the same frame, so the brain is left without a candidate before the
        // next case builds its own pair.
        world().destroy(a_->sceneObject());
        world().destroy(b_->sceneObject());
        frames(1);
    }
    // Share of the way from A to B on screen (A and B differ in x only).
    float shownWeight() const { return shownPosition().x / 10.0f; }

    // Set by showAThenPrepareB, or directly by a test. After removeAAndB they point at destroyed
    // cameras until the next pair is made.
    VirtualCamera* a_ = nullptr;
    VirtualCamera* b_ = nullptr;
};

// The two cameras that must be passed over have the highest priority, 9, one with its component
// disabled and one with its object inactive. The cameras stand at different x positions, so a
// wrong choice would also show on screen.
TEST_F(CameraBrainTest, TheHighestPriorityLiveCameraIsShown) {
    VirtualCamera& low = makeCamera("Low", 1, Vector3(1, 0, 0));
    VirtualCamera& high = makeCamera("High", 5, Vector3(5, 0, 0));
    VirtualCamera& disabled = makeCamera("Disabled", 9, Vector3(9, 0, 0));
    disabled.setEnabled(false);
    VirtualCamera& inactive = makeCamera("Inactive", 9, Vector3(8, 0, 0));
    inactive.sceneObject().setActive(false);
    frames(1);
    EXPECT_EQ(brain().activeVirtualCamera(), &high);
    EXPECT_FALSE(brain().isBlending()) << "the first camera shown is cut to";
    EXPECT_EQ(shownPosition(), Vector3(5, 0, 0));
    EXPECT_TRUE(high.isLive());
    EXPECT_FALSE(low.isLive());
    EXPECT_FALSE(disabled.isLive());
}

TEST_F(CameraBrainTest, EqualPrioritiesGoToTheCameraEnabledLast) {
    brain().defaultBlend = {BlendStyle::Cut, 0.0f};
    VirtualCamera& first = makeCamera("First", 3);
    VirtualCamera& second = makeCamera("Second", 3);
    frames(1);
    EXPECT_EQ(brain().activeVirtualCamera(), &second);
    // Switching a camera off and on between two frames is enough to make it the latest among
    // equals; no frame has to run while it is off. Further down, the same is shown for
    // deactivating and reactivating the object.
    first.setEnabled(false);
    first.setEnabled(true);
    frames(1);
    EXPECT_EQ(brain().activeVirtualCamera(), &first);
    second.sceneObject().setActive(false);
    second.sceneObject().setActive(true);
    frames(1);
    EXPECT_EQ(brain().activeVirtualCamera(), &second);
}

TEST_F(CameraBrainTest, LosingTheActiveCameraSwitchesBackToTheNextBest) {
    struct Case {
        const char* name;
        // Takes the front camera out of the running in this case's way; the checks that follow are
        // the same for all cases.
        std::function<void(VirtualCamera&)> leave;
        int frames; // until the brain has switched
    };
    const Case cases[] = {
        {"disabled", [](VirtualCamera& c) { c.setEnabled(false); }, 1},
        {"object deactivated", [](VirtualCamera& c) { c.sceneObject().setActive(false); }, 1},
        // Destruction completes at the end of the frame.
        {"destroyed", [](VirtualCamera& c) { core::World::current().destroy(c.sceneObject()); }, 2},
        {"priority lowered", [](VirtualCamera& c) { c.priority = 0; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a cut, the position can be compared exactly as soon as the brain has switched.
        brain().defaultBlend = {BlendStyle::Cut, 0.0f};
        a_ = &makeCamera("Back", 1, Vector3(1, 0, 0));
        b_ = &makeCamera("Front", 2, Vector3(2, 0, 0));
        // The raw pointer b_ can't tell whether the camera still exists. This reference tests
        // false once the camera is destroyed, so the clean-up below destroys the front object just
        // in the cases that left it alive.
        const object::Ref<VirtualCamera> front = b_;
        frames(1);
        ASSERT_EQ(brain().activeVirtualCamera(), b_);
        c.leave(*b_);
        frames(c.frames);
        EXPECT_EQ(brain().activeVirtualCamera(), a_);
        EXPECT_EQ(shownPosition(), Vector3(1, 0, 0));
        world().destroy(a_->sceneObject());
        if (front) {
            world().destroy(front->sceneObject());
        }
        // Lets the destruction complete, so that the next case's cameras don't compete with these.
        frames(1);
    }
}

TEST_F(CameraBrainTest, WithNoCameraLeftTheLastPoseStaysAndTheNextCameraIsBlendedTo) {
    VirtualCamera& only = makeCamera("Only", 1, Vector3(4, 0, 0));
    frames(1);
    only.setEnabled(false);
    // Without a candidate the brain reports no active camera but leaves the real camera where it
    // was, at x = 4.
    frames(3);
    EXPECT_EQ(brain().activeVirtualCamera(), nullptr);
    EXPECT_EQ(shownPosition(), Vector3(4, 0, 0));
    brain().defaultBlend = {BlendStyle::Linear, 1.0f};
    makeCamera("Later", 1, Vector3(14, 0, 0));
    // The first of the six frames switches, the other five bring the linear one-second blend to
    // its half: 4 + 0.5 * (14 - 4) = 9.
    frames(6);
    ASSERT_TRUE(brain().isBlending());
    // The source is the held pose, not a camera, so there is no outgoing camera to name.
    EXPECT_EQ(brain().activeBlend()->camA(), nullptr);
    EXPECT_NEAR(shownPosition().x, 9.0f, kTolerance);
}

TEST_F(CameraBrainTest, AOneSecondBlendReachesTheIncomingPoseAtOneSecond) {
    showAThenPrepareB();
    switchToB({BlendStyle::EaseInOut, 1.0f});
    ASSERT_TRUE(brain().isBlending());
    // Used for the switch frame's checks alone; the blend is fetched again after more frames,
    // since it goes away when it is complete.
    const CameraBlend& blend = *brain().activeBlend();
    EXPECT_EQ(blend.camA(), a_);
    EXPECT_EQ(blend.camB(), b_);
    EXPECT_FLOAT_EQ(blend.timeInBlend, 0.0f);
    EXPECT_FLOAT_EQ(blend.duration, 1.0f);
    EXPECT_EQ(shownPosition(), Vector3::zero) << "the switch frame still shows A";
    EXPECT_TRUE(a_->isLive());
    EXPECT_TRUE(b_->isLive());

    // Nine frames give 0.9 seconds, still short of the end. The tenth reaches 1.0, and in that
    // same frame the blend is dropped, B's exact pose is shown and A stops being live.
    frames(9);
    ASSERT_TRUE(brain().isBlending());
    EXPECT_LT(shownWeight(), 1.0f);
    EXPECT_NEAR(brain().activeBlend()->timeInBlend, 0.9f, kTolerance);
    frames(1);
    EXPECT_FALSE(brain().isBlending());
    EXPECT_EQ(brain().activeBlend(), nullptr);
    EXPECT_EQ(shownPosition(), Vector3(10, 0, 0));
    EXPECT_FALSE(a_->isLive());
    EXPECT_TRUE(b_->isLive());
}

TEST_F(CameraBrainTest, BlendWeightsFollowEachStyle) {
    struct Case {
        const char* name;
        BlendDefinition blend;
        // Expected weights after 0.5, 1.0 and 1.5 seconds of a two-second blend.
        float quarter, half, threeQuarters;
    };
    // Rises linearly to 1 at half way, then holds.
    const math::Curve early{{0.0f, 0.0f, 0.0f, 2.0f}, {0.5f, 1.0f, 2.0f, 0.0f}, {1.0f, 1.0f}};
    // With t as the elapsed share, the expected numbers are t for Linear, 3t² - 2t³ for EaseInOut,
    // t² and 1 - (1 - t)² for EaseIn and EaseOut, and the same with cubes for HardIn and HardOut.
    // At t = 0.25, EaseInOut gives 0.1875 - 0.03125 = 0.15625. A custom curve is stretched over
    // the blend whatever its own time range: a quarter of the way through, the 0..4 curve is read
    // at 1 and gives 0.25. A curve without keys acts as linear.
    const Case cases[] = {
        {"Linear", {BlendStyle::Linear, 2.0f}, 0.25f, 0.5f, 0.75f},
        {"EaseInOut", {BlendStyle::EaseInOut, 2.0f}, 0.15625f, 0.5f, 0.84375f},
        {"EaseIn", {BlendStyle::EaseIn, 2.0f}, 0.0625f, 0.25f, 0.5625f},
        {"EaseOut", {BlendStyle::EaseOut, 2.0f}, 0.4375f, 0.75f, 0.9375f},
        {"HardIn", {BlendStyle::HardIn, 2.0f}, 0.015625f, 0.125f, 0.421875f},
        {"HardOut", {BlendStyle::HardOut, 2.0f}, 0.578125f, 0.875f, 0.984375f},
        {"Custom", {early, 2.0f}, 0.5f, 1.0f, 1.0f},
        {"Custom over 0..4 s", {math::Curve::linear(0, 0, 4, 1), 2.0f}, 0.25f, 0.5f, 0.75f},
        {"Custom without keys", {math::Curve{}, 2.0f}, 0.25f, 0.5f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showAThenPrepareB();
        switchToB(c.blend);
        const float expected[] = {c.quarter, c.half, c.threeQuarters};
        for (float weight : expected) {
            frames(5);
            ASSERT_TRUE(brain().isBlending());
            // The weight is checked twice, once through the pose on screen and once as the blend
            // reports it, so the two can't drift apart.
            EXPECT_NEAR(shownWeight(), weight, kTolerance);
            EXPECT_NEAR(brain().activeBlend()->weight(), weight, kTolerance);
        }
        // Frames 16 to 20 complete the two seconds.
        frames(5);
        EXPECT_FALSE(brain().isBlending());
        EXPECT_EQ(shownPosition(), Vector3(10, 0, 0));
        removeAAndB();
    }
}

TEST_F(CameraBrainTest, CutsSwitchAtOnce) {
    // Either condition alone makes a cut: the Cut style even with a duration of two seconds, or a
    // zero duration even with an easing style. Unlike a blend, a cut shows B in the switch frame
    // itself.
    const BlendDefinition cuts[] = {{BlendStyle::Cut, 2.0f}, {BlendStyle::EaseInOut, 0.0f}};
    for (const BlendDefinition& cut : cuts) {
        showAThenPrepareB();
        switchToB(cut);
        EXPECT_FALSE(brain().isBlending());
        EXPECT_EQ(shownPosition(), Vector3(10, 0, 0));
        removeAAndB();
    }
}

// The running blend's clock is rewritten one second into a two-second linear blend.
TEST_F(CameraBrainTest, RewritingTheRunningBlendMovesItsClock) {
    struct Case {
        const char* name;
        float timeInBlend;
        float duration;
        int framesToEnd; // frames after the rewrite until the blend is complete
    };
    // The frame count is the time left divided by 0.1, rounded up, and at least one. Lengthened
    // leaves 4.0 - 1.0 = 3 seconds, so 30 frames. Shortened keeping its fraction leaves 0.25
    // seconds, so the clock passes 0.35 and 0.45 and ends on the third frame. A clock at or past
    // the duration still takes one frame to finish.
    const Case cases[] = {
        {"lengthened", 1.0f, 4.0f, 30},
        {"shortened keeping its fraction", 0.25f, 0.5f, 3},
        {"jumped back to the start", 0.0f, 2.0f, 20},
        {"jumped to the end", 2.0f, 2.0f, 1},
        {"shortened below the elapsed time", 1.0f, 0.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showAThenPrepareB();
        switchToB({BlendStyle::Linear, 2.0f});
        frames(10);
        CameraBlend* blend = brain().activeBlend();
        ASSERT_NE(blend, nullptr);
        EXPECT_NEAR(blend->timeInBlend, 1.0f, kTolerance);
        // Both values are written between frames, and the pointer is not used after the next
        // frame, which may end the blend.
        blend->timeInBlend = c.timeInBlend;
        blend->duration = c.duration;

        frames(1);
        // The frame adds 0.1 seconds to the rewritten clock before the weight is taken: lengthened
        // shows 1.1 / 4 = 0.275. The limit of 1 covers the cases that overshoot, such as 1.1 /
        // 0.5.
        const float expected = std::min(1.0f, (c.timeInBlend + 0.1f) / c.duration);
        EXPECT_NEAR(shownWeight(), expected, kTolerance);
        // Starts at one because the frame above already counts. The limit of 100 keeps a blend
        // that doesn't end from hanging the test.
        int framesToEnd = 1;
        while (brain().isBlending() && framesToEnd < 100) {
            frames(1);
            ++framesToEnd;
        }
        EXPECT_EQ(framesToEnd, c.framesToEnd);
        EXPECT_EQ(shownPosition(), Vector3(10, 0, 0));
        removeAAndB();
    }
}

TEST_F(CameraBrainTest, AnInterruptedBlendStartsFromTheBlendedPose) {
    showAThenPrepareB();
    switchToB({BlendStyle::Linear, 1.0f});
    frames(5);
    ASSERT_NEAR(shownPosition().x, 5.0f, kTolerance);
    // Priority 3 beats B's 2, and the one-second linear blend set by switchToB is still the
    // default.
    VirtualCamera& c = makeCamera("C", 3, Vector3(0, 10, 0));
    frames(1);
    ASSERT_EQ(brain().activeVirtualCamera(), &c);
    const CameraBlend& blend = *brain().activeBlend();
    EXPECT_EQ(blend.camA(), nullptr) << "the source is the frozen blended pose";
    EXPECT_EQ(blend.camB(), &c);
    EXPECT_NEAR(blend.stateA().position.x, 5.0f, kTolerance);
    EXPECT_NEAR(shownPosition().x, 5.0f, kTolerance);
    // Neither old camera feeds the picture any more, since the source is a stored pose.
    EXPECT_FALSE(a_->isLive());
    EXPECT_FALSE(b_->isLive());

    // Half way from the frozen (5, 0, 0) to C's (0, 10, 0) is (2.5, 5, 0).
    frames(5);
    EXPECT_NEAR(shownPosition().x, 2.5f, kTolerance);
    EXPECT_NEAR(shownPosition().y, 5.0f, kTolerance);
    frames(5);
    EXPECT_FALSE(brain().isBlending());
    EXPECT_EQ(shownPosition(), Vector3(0, 10, 0));
}

TEST_F(CameraBrainTest, AnOutgoingCameraFreezesWhenDisabledAndMovesWhileEnabled) {
    core::Transform& target = makeTarget("Target", Vector3::zero);
    showAThenPrepareB();
    a_->follow = &target;
    // At distance zero the camera sits on its target, so A's height equals the target's.
    a_->body.cameraDistance = 0.0f;
    frames(1);
    switchToB({BlendStyle::Linear, 1.0f});
    target.setPosition({0, 4, 0});
    // At weight 0.5, A at height 4 and B at height 0 give 2.
    frames(5);
    EXPECT_NEAR(shownPosition().y, 2.0f, kTolerance) << "an enabled outgoing camera still follows";
    // A is disabled before the target moves to 8, so the next frame, at weight 0.6, mixes in 0.4
    // of the held height 4 and gives 1.6. Had A kept following, it would be 3.2.
    a_->setEnabled(false);
    target.setPosition({0, 8, 0});
    frames(1);
    EXPECT_EQ(brain().activeBlend()->camA(), a_);
    EXPECT_NEAR(shownPosition().y, 4.0f * 0.4f, kTolerance) << "a disabled one holds its pose";
}

TEST_F(CameraBrainTest, RotationAndLensAreBlendedIntoTheRealCamera) {
    showAThenPrepareB();
    a_->lens = {40.0f, 0.1f, 100.0f};
    b_->lens = {80.0f, 0.5f, 300.0f};
    b_->transform().setRotation(Quaternion::euler(0, 90, 0));
    // One more frame brings A's new lens to the real camera before the blend starts.
    frames(1);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 40.0f);
    switchToB({BlendStyle::Linear, 1.0f});
    // Half way, field of view, near plane and far plane are the means of both lenses: 60, 0.3 and
    // 200.
    frames(5);
    EXPECT_NEAR(camera().fieldOfView, 60.0f, kTolerance);
    EXPECT_NEAR(camera().nearClipPlane, 0.3f, kTolerance);
    EXPECT_NEAR(camera().farClipPlane, 200.0f, 1e-2f);
    EXPECT_TRUE(math::approximatelyEqual(shownRotation(), Quaternion::euler(0, 45, 0), 1e-2f));
    frames(5);
    EXPECT_FLOAT_EQ(camera().fieldOfView, 80.0f);
    EXPECT_TRUE(math::approximatelyEqual(shownRotation(), Quaternion::euler(0, 90, 0)));
}

TEST_F(CameraBrainTest, ActivationEventsNameBothCameras) {
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> seen;
    // A value no blend has, so the check below fails if the listener finds no running blend.
    float durationSeenByListener = -1.0f;
    brain().cameraActivated.addListener([&](VirtualCamera* from, VirtualCamera* to) {
        seen.emplace_back(from, to);
        // Cutting to A leaves no blend to find. On the switch to B the blend already exists when
        // the event is raised, so a listener can still change its duration before it runs.
        if (CameraBlend* blend = brain().activeBlend()) {
            durationSeenByListener = blend->duration;
            blend->duration = 0.3f;
        }
    });
    showAThenPrepareB();
    switchToB({BlendStyle::Linear, 1.0f});
    // Half a second is past the listener's 0.3 but short of the requested 1.0, so the blend is
    // over only if the change took effect.
    frames(5);
    const std::vector<std::pair<VirtualCamera*, VirtualCamera*>> expected{{nullptr, a_}, {a_, b_}};
    EXPECT_EQ(seen, expected);
    EXPECT_FLOAT_EQ(durationSeenByListener, 1.0f);
    EXPECT_FALSE(brain().isBlending()) << "the listener's shorter duration applies";
}

TEST_F(CameraBrainTest, CustomBlendsOverrideTheDefaultForTheirPairs) {
    auto& settings = world().createDataAsset<BlendSettings>();
    // The first entry names an exact pair. The second matches any outgoing camera on the way to C.
    settings.blends = {{"A", "B", {BlendStyle::Linear, 0.5f}}, {"*", "C", {BlendStyle::Cut, 0.0f}}};
    settings.notifyLoaded();
    brain().customBlends = &settings;
    showAThenPrepareB();
    // The default is made clearly different, three seconds of easing, so that the checks can tell
    // which definition was used.
    switchToB({BlendStyle::EaseInOut, 3.0f});
    ASSERT_TRUE(brain().isBlending());
    EXPECT_EQ(brain().activeBlend()->definition().style, BlendStyle::Linear);
    EXPECT_FLOAT_EQ(brain().activeBlend()->duration, 0.5f);
    frames(5);
    EXPECT_FALSE(brain().isBlending());

    // B to C matches the wildcard entry and cuts, where the default would have started a blend.
    makeCamera("C", 5, Vector3(0, 0, 7));
    frames(1);
    EXPECT_FALSE(brain().isBlending());
    EXPECT_EQ(shownPosition(), Vector3(0, 0, 7));
}

TEST(BlendSettingsTest, TheMostSpecificEntryWins) {
    BlendSettings settings;
    // The list runs from the least to the most specific entry, so taking the first match would
    // fail. The different durations identify the entry found, and the duplicate A to B pair shows
    // that the earlier of two equals wins, with 4 rather than 5.
    settings.blends = {{"*", "*", {BlendStyle::Linear, 1.0f}},
                       {"*", "B", {BlendStyle::Linear, 2.0f}},
                       {"A", "*", {BlendStyle::Linear, 3.0f}},
                       {"A", "B", {BlendStyle::Linear, 4.0f}},
                       {"A", "B", {BlendStyle::Linear, 5.0f}}};
    struct Case {
        const char* from;
        const char* to;
        float duration;
    };
    const Case cases[] = {{"A", "B", 4.0f}, {"A", "C", 3.0f}, {"X", "B", 2.0f},
                          {"X", "C", 1.0f}, {"", "B", 2.0f},  {"", "C", 1.0f}};
    for (const Case& c : cases) {
        const BlendDefinition* found = settings.find(c.from, c.to);
        ASSERT_NE(found, nullptr) << c.from << " -> " << c.to;
        EXPECT_FLOAT_EQ(found->duration, c.duration) << c.from << " -> " << c.to;
    }
    // Removes the entry that matched everything. Nothing else fits X to C, and find answers with
    // null.
    settings.blends.erase(settings.blends.begin());
    EXPECT_EQ(settings.find("X", "C"), nullptr);
}

TEST_F(CameraBrainTest, BlendsRunOnGameTimeUnlessTheyIgnoreTheTimeScale) {
    struct Case {
        bool ignoreTimeScale;
        float weightAfterHalfASecond;
    };
    for (const Case c : {Case{false, 0.25f}, Case{true, 0.5f}}) {
        SCOPED_TRACE(c.ignoreTimeScale);
        brain().ignoreTimeScale = c.ignoreTimeScale;
        showAThenPrepareB();
        // Half speed is set after A is on screen and undone before the clean-up, so it affects the
        // blend alone. Five frames are then 0.25 seconds of game time but 0.5 of unscaled time,
        // which in a one-second linear blend are also the weights.
        time::Time::setTimeScale(0.5f);
        switchToB({BlendStyle::Linear, 1.0f});
        frames(5);
        EXPECT_NEAR(shownWeight(), c.weightAfterHalfASecond, kTolerance);
        time::Time::setTimeScale(1.0f);
        removeAAndB();
    }
}

TEST_F(CameraBrainTest, ADisabledBrainLeavesTheCameraAlone) {
    showAThenPrepareB();
    brain().setEnabled(false);
    // The live state changes with the call itself, without a frame in between, and comes back the
    // same way below.
    EXPECT_FALSE(a_->isLive());
    // B would now win if the brain were choosing; three frames later the real camera still shows
    // A's position.
    b_->priority = 5;
    frames(3);
    EXPECT_EQ(shownPosition(), Vector3::zero);
    brain().setEnabled(true);
    EXPECT_TRUE(a_->isLive());
}

} // namespace
} // namespace engine::vcam
