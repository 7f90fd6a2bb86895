/*
 * Drives an Animator through small controllers built in memory and checks its states, times,
 * parameters and warnings. Most tests build the climber controller, attach an animator to a new
 * object, set parameters and then step time with update() or whole frames. Setting a parameter
 * moves nothing by itself, because transitions are taken in the step, so each expectation depends
 * on how many steps came before it. Tests that edit a controller after building it call
 * markChanged() so that the edit takes effect.
 */
#include "engine/render/Animator.h"

#include "RenderFixture.h"
#include "engine/log/LogCapture.h"
#include "engine/render/AnimatorController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::render {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorParameterType;

class AnimatorTest : public testing::RenderFixture {
protected:
    // Idle -(Climb)-> Climb -(exit)-> Idle; any -(Falling)-> Fall -(!Falling)-> Idle;
    // any -(Wins >= 1)-> Victory.
    AnimatorController& climberController() {
        // The order of the add calls matters: tests reach into the lists by index, with states[0]
        // as Idle, transitions[0] as Idle to Climb and transitions[2] as the any-state transition
        // to Fall. Append new entries at the end, or those tests will edit the wrong one.
        auto& c = world().createDataAsset<AnimatorController>();
        c.addParameter("Climb", Type::Trigger);
        c.addParameter("Falling", Type::Bool);
        c.addParameter("Speed", Type::Float).defaultFloat = 1.5f;
        c.addParameter("Wins", Type::Int);
        c.addState("Idle", 1.0f, true);
        c.addState("Climb", 0.25f, false).pose = "reach";
        c.addState("Fall", 0.5f, true);
        c.addState("Victory", 2.0f, false);
        c.defaultState = "Idle";
        c.addTransition("Idle", "Climb", {{"Climb", Mode::If, 0}});
        // Has no conditions, so the exit time alone ends Climb, once its 0.25 s have run.
        c.addTransition("Climb", "Idle").hasExitTime = true;
        c.addAnyStateTransition("Fall", {{"Falling", Mode::If, 0}});
        c.addTransition("Fall", "Idle", {{"Falling", Mode::IfNot, 0}});
        // The threshold lies between two integers, so "greater" acts as "at least 1": 0 > 0.5
        // fails and 1 > 0.5 passes.
        c.addAnyStateTransition("Victory", {{"Wins", Mode::Greater, 0.5f}});
        c.notifyLoaded();
        return c;
    }

    // Each call creates a new object, so one controller can serve several animators. The animator
    // is in its default state as soon as it is returned, before any step.
    Animator& makeAnimator(AnimatorController& controller) {
        return core::SceneObject::create("climber").addComponent<Animator>(&controller);
    }
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepWhatIsSet) {
    Animator& animator = makeAnimator(climberController());
    EXPECT_TRUE(animator.hasParameter("Falling"));
    EXPECT_FALSE(animator.hasParameter("Jump"));
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 1.5f);
    EXPECT_FALSE(animator.getBool("Falling"));
    animator.setFloat("Speed", 3.0f);
    // Writes the value the parameter already has. With no step run either, the animator must still
    // be in Idle at the end.
    animator.setInteger("Wins", 0);
    animator.setBool("Falling", false);
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 3.0f);
    EXPECT_EQ(animator.getInteger("Wins"), 0);
    EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
    Animator& animator = makeAnimator(climberController());
    animator.setTrigger("Climb");
    EXPECT_TRUE(animator.isTriggerSet("Climb"));
    EXPECT_TRUE(animator.isInState("Idle")); // transitions are taken in the step
    animator.update(0.1f);
    EXPECT_TRUE(animator.isInState("Climb"));
    EXPECT_EQ(animator.currentState()->pose, "reach");
    EXPECT_FALSE(animator.isTriggerSet("Climb"));

    // The step that took the transition left Climb at time 0, so this one brings it to 0.1 s, and
    // 0.1 / 0.25 = 0.4.
    animator.update(0.1f);
    EXPECT_NEAR(animator.normalizedTime(), 0.4f, 1e-5f);
    // Climb is now at 0.2 s of 0.25 s, or 0.8, still short of its exit time.
    animator.update(0.1f);
    EXPECT_TRUE(animator.isInState("Climb"));
    animator.update(0.1f); // 0.3 s of a 0.25 s state: its exit time has passed
    EXPECT_TRUE(animator.isInState("Idle"));
    animator.update(0.1f);
    EXPECT_TRUE(animator.isInState("Idle")); // no trigger left to climb again
}

TEST_F(AnimatorTest, ATriggerWaitsUntilATransitionCanUseIt) {
    Animator& animator = makeAnimator(climberController());
    animator.setBool("Falling", true);
    animator.update(0.1f);
    ASSERT_TRUE(animator.isInState("Fall"));
    // No transition out of Fall looks at Climb, so the trigger must stay set instead of being lost
    // in the next step.
    animator.setTrigger("Climb");
    animator.update(0.1f);
    EXPECT_TRUE(animator.isInState("Fall"));
    EXPECT_TRUE(animator.isTriggerSet("Climb"));
    animator.setBool("Falling", false);
    // A step takes one transition here: this one goes from Fall to Idle and leaves the trigger
    // pending, and the next one spends it on Idle to Climb.
    animator.update(0.1f);
    EXPECT_TRUE(animator.isInState("Idle"));
    animator.update(0.1f);
    EXPECT_TRUE(animator.isInState("Climb"));
    EXPECT_FALSE(animator.isTriggerSet("Climb"));
}

TEST_F(AnimatorTest, AnyStateTransitionsDoNotReenterTheirStateUnlessAllowed) {
    AnimatorController& controller = climberController();
    Animator& animator = makeAnimator(controller);
    animator.setBool("Falling", true);
    animator.update(0.1f);
    // Falling is still true, so the any-state condition holds again. Without re-entry the state
    // time runs on from 0 to 0.2.
    animator.update(0.2f);
    EXPECT_TRUE(animator.isInState("Fall"));
    EXPECT_NEAR(animator.stateTime(), 0.2f, 1e-5f);

    // Index 2 is the any-state transition to Fall, the third one added in climberController().
    controller.transitions[2].canTransitionToSelf = true;
    controller.markChanged(); // starts over in Idle with default values
    animator.setBool("Falling", true);
    animator.update(0.1f);
    // With re-entry allowed, Fall starts over in this step, so its time is exactly 0 and not 0.2.
    animator.update(0.2f);
    EXPECT_TRUE(animator.isInState("Fall"));
    EXPECT_EQ(animator.stateTime(), 0.0f);
}

TEST_F(AnimatorTest, ConditionModesCompareParametersWithTheThreshold) {
    struct Case {
        Type type;
        Mode mode;
        float threshold;
        float value; // bool: 0 / 1
        bool taken;
    };
    // Rows where the value equals the threshold pin down that both comparisons are strict: 0.5 is
    // not greater than 0.5, and 3 is not less than 3.
    const Case cases[] = {
        {Type::Bool, Mode::If, 0, 1, true},
        {Type::Bool, Mode::If, 0, 0, false},
        {Type::Bool, Mode::IfNot, 0, 0, true},
        {Type::Float, Mode::Greater, 0.5f, 0.6f, true},
        {Type::Float, Mode::Greater, 0.5f, 0.5f, false},
        {Type::Float, Mode::Less, 0.5f, 0.4f, true},
        {Type::Int, Mode::Equals, 3, 3, true},
        {Type::Int, Mode::Equals, 3, 4, false},
        {Type::Int, Mode::NotEqual, 3, 4, true},
        {Type::Int, Mode::Greater, 3, 4, true},
        {Type::Int, Mode::Less, 3, 3, false},
        {Type::Trigger, Mode::If, 0, 1, true},
        {Type::Trigger, Mode::If, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << "/"
                                          << static_cast<int>(c.mode) << " " << c.value);
        // A fresh controller per row keeps values from leaking between rows. No default state is
        // named, and a row expected to be taken can only pass if the animator starts in A, the
        // first state added.
        auto& controller = world().createDataAsset<AnimatorController>();
        controller.addParameter("p", c.type);
        controller.addState("A");
        controller.addState("B");
        controller.addTransition("A", "B", {{"p", c.mode, c.threshold}});
        Animator& animator = makeAnimator(controller);
        switch (c.type) {
        case Type::Bool:
            animator.setBool("p", c.value != 0);
            break;
        case Type::Float:
            animator.setFloat("p", c.value);
            break;
        case Type::Int:
            animator.setInteger("p", static_cast<int>(c.value));
            break;
        case Type::Trigger:
            // A trigger takes no value, so a row with 0 simply leaves it unset.
            if (c.value != 0) {
                animator.setTrigger("p");
            }
            break;
        }
        animator.update(0.1f);
        EXPECT_EQ(animator.isInState("B"), c.taken);
    }
}

TEST_F(AnimatorTest, UnknownNamesWarnOncePerNameAndChangeNothing) {
    // Created before the animator, so warnings from its setup would be counted too.
    log::ScopedLogCapture capture;
    Animator& animator = makeAnimator(climberController());
    animator.setBool("Jump", true);
    animator.setBool("Jump", true);
    EXPECT_FALSE(animator.getBool("Jump"));
    // The warning is tied to the name and not to the call: two setBool calls, one getBool and one
    // setTrigger on "Jump" add up to one warning.
    animator.setTrigger("Jump");
    EXPECT_EQ(capture.count(log::Severity::Warning), 1u);
    EXPECT_TRUE(capture.contains(log::Severity::Warning, "'Jump'"));

    animator.setFloat("Run", 1.0f);
    EXPECT_EQ(capture.count(log::Severity::Warning), 2u);
    // A known name used with the wrong type also warns once, and the float keeps its default of
    // 1.5.
    animator.setBool("Speed", true); // wrong type
    animator.setBool("Speed", true);
    EXPECT_EQ(capture.count(log::Severity::Warning), 3u);
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 1.5f);
}

TEST_F(AnimatorTest, WithoutAControllerEverythingIsUnknown) {
    log::ScopedLogCapture capture;
    Animator& animator = core::SceneObject::create("a").addComponent<Animator>();
    animator.setTrigger("Climb");
    // A step without a controller must do nothing: the state name stays empty and no second
    // warning appears.
    animator.update(0.1f);
    EXPECT_EQ(animator.currentStateName(), "");
    EXPECT_EQ(capture.count(log::Severity::Warning), 1u);
    // Assigning a controller puts the animator in the default state at once, without a step.
    animator.setController(&climberController());
    EXPECT_TRUE(animator.isInState("Idle"));
}

TEST_F(AnimatorTest, TheFrameStepAdvancesOnlyAnEnabledAnimator) {
    Animator& animator = makeAnimator(climberController());
    // Two fixture frames add 0.2 s, so each frame advances the animator by 0.1 s.
    frames(2);
    EXPECT_NEAR(animator.stateTime(), 0.2f, 1e-5f);
    animator.setEnabled(false);
    animator.setTrigger("Climb"); // kept while disabled
    frames(3);
    EXPECT_TRUE(animator.isInState("Idle"));
    EXPECT_NEAR(animator.stateTime(), 0.2f, 1e-5f);
    animator.setEnabled(true);
    // The trigger set while disabled is still pending, so a single frame is enough to take the
    // transition.
    frames(1);
    EXPECT_TRUE(animator.isInState("Climb"));
}

TEST_F(AnimatorTest, SpeedScalesStateTime) {
    AnimatorController& controller = climberController();
    controller.states[0].speed = 2.0f;
    controller.markChanged();
    Animator& animator = makeAnimator(controller);
    animator.speed = 0.5f;
    // Both speeds multiply the step: 0.4 s * 0.5 (animator) * 2 (state) = 0.4 s. Idle lasts 1 s,
    // so the normalized time is 0.4 as well.
    animator.update(0.4f);
    EXPECT_NEAR(animator.stateTime(), 0.4f, 1e-5f);
    EXPECT_NEAR(animator.normalizedTime(), 0.4f, 1e-5f);
}

TEST_F(AnimatorTest, CrossFadeReportsBothStatesWithTheirWeights) {
    AnimatorController& controller = climberController();
    controller.transitions[0].duration = 0.2f; // Idle -> Climb
    controller.markChanged();
    Animator& animator = makeAnimator(controller);
    struct Call {
        std::string state;
        float phase;
        float weight;
    };
    std::vector<Call> calls;
    for (const char* state : {"Idle", "Climb"}) {
        // The state name is captured by value because the loop variable changes, while the call
        // list is captured by reference and must outlive the steps below.
        animator.setStateMotion(state, [&calls, state](Animator&, float phase, float weight) {
            calls.push_back({state, phase, weight});
        });
    }
    std::vector<std::string> entered;
    animator.stateEntered = [&](Animator&, std::string_view s) {
        entered.emplace_back(s);
    };

    animator.update(0.5f);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_FLOAT_EQ(calls[0].phase, 0.5f);
    animator.setTrigger("Climb");
    animator.update(0.25f); // Idle at 0.75 when the transition is taken
    // Drops the calls made up to the start of the fade, so that only the next step is examined.
    calls.clear();
    // Halfway through the 0.2 s fade both weights are 0.5. The old state keeps running, from 0.75
    // to 0.85, while Climb reaches 0.1 / 0.25 = 0.4. The outgoing state is reported first.
    animator.update(0.1f);
    EXPECT_TRUE(animator.isInTransition());
    EXPECT_EQ(animator.previousStateName(), "Idle");
    EXPECT_NEAR(animator.currentStateWeight(), 0.5f, 1e-5f);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].state, "Idle");
    EXPECT_NEAR(calls[0].phase, 0.85f, 1e-5f);
    EXPECT_NEAR(calls[0].weight, 0.5f, 1e-5f);
    EXPECT_EQ(calls[1].state, "Climb");
    EXPECT_NEAR(calls[1].phase, 0.4f, 1e-5f);
    animator.update(0.1f);
    EXPECT_FALSE(animator.isInTransition());
    // Idle is missing because the animator was already in it before the callback was set.
    EXPECT_EQ(entered, (std::vector<std::string>{"Climb"}));
}

TEST_F(AnimatorTest, PlayJumpsToAState) {
    Animator& animator = makeAnimator(climberController());
    // The second argument is normalized time: half of Victory's 2 s puts the state at 1 s.
    animator.play("Victory", 0.5f);
    EXPECT_TRUE(animator.isInState("Victory"));
    EXPECT_FLOAT_EQ(animator.stateTime(), 1.0f);
    animator.setInteger("Wins", 1); // Victory does not re-enter itself
    // Wins now meets the any-state condition, yet the time runs on: (1 + 0.5) / 2 = 0.75.
    animator.update(0.5f);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.75f);
}

TEST_F(AnimatorTest, TransitionsNamingUnknownStatesOrParametersAreDroppedWithAWarning) {
    log::ScopedLogCapture capture;
    auto& controller = world().createDataAsset<AnimatorController>();
    controller.addParameter("go", Type::Trigger);
    controller.addState("A");
    controller.addState("B");
    controller.addTransition("A", "Nowhere", {{"go", Mode::If, 0}});
    controller.addTransition("A", "B", {{"missing", Mode::If, 0}});
    controller.addTransition("A", "B"); // neither conditions nor exit time
    controller.addTransition("A", "B", {{"go", Mode::If, 0}});
    // The first three transitions are each dropped with one warning by the time the animator
    // exists, before any step.
    Animator& animator = makeAnimator(controller);
    EXPECT_EQ(capture.count(log::Severity::Warning), 3u);
    animator.setTrigger("go");
    // Shows that dropping the bad transitions leaves the valid fourth one working.
    animator.update(0.1f);
    EXPECT_TRUE(animator.isInState("B"));
}

} // namespace
} // namespace engine::render
