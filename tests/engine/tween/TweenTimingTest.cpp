/*
 * Checks the arithmetic of time: steps, delays, easing, loops, leftovers and the two clocks. The
 * first argument of update is game time and the second real time, and tweens follow game time
 * unless told otherwise. Most tweens here run from 0 to 10 in one second, so values can be read
 * off the elapsed time. Values in mid-flight are compared with a tolerance, while ends are
 * compared exactly, because a finished tween must land on its end value whatever rounding the
 * steps added up.
 */
#include "TweenTestSupport.h"
#include "engine/math/Curve.h"

namespace engine::tween::testing {
namespace {

using TweenTimingTest = TweenTest;

// x moves by 0.4 over ten steps, 0.04 each. 0.1f is not exactly a tenth, so the test also guards
// against the rounded sum ending the tween a step early or late.
TEST_F(TweenTimingTest, OneSecondTweenEndsExactlyOnTheTenthStepAndCompletesOnce) {
    int completions = 0;
    x = 0.3f;
    const TweenHandle h = tweenX(0.7f).onComplete([&] { ++completions; });
    for (int i = 1; i <= 9; ++i) {
        step();
        EXPECT_NEAR(x, 0.3f + 0.04f * static_cast<float>(i), 1e-5f) << "step " << i;
        EXPECT_TRUE(tweens.isActive(h));
    }
    EXPECT_EQ(completions, 0);
    step();
    EXPECT_EQ(x, 0.7f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.isActive(h));
    step(3);
    EXPECT_EQ(completions, 1);
    // One setter call per pass and none after the end.
    EXPECT_EQ(sets, 10);
}

TEST_F(TweenTimingTest, EaseShapesTheProgress) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    tweenOf(a, 10.0f, 1.0f).ease(Ease::OutQuad);
    tweenOf(b, 10.0f, 1.0f).ease([](float t) { return t * t * t; });
    tweenOf(c, 10.0f, 1.0f).ease(Ease::OutBack).overshoot(0.0f);
    step(5);
    // At half time OutQuad gives 1 - 0.5 * 0.5 = 0.75, the cube gives 0.125, and OutCubic gives 1
    // - 0.125 = 0.875.
    EXPECT_NEAR(a, 7.5f, 1e-4f);
    EXPECT_NEAR(b, 1.25f, 1e-4f);
    EXPECT_NEAR(c, 8.75f, 1e-4f); // OutBack without overshoot is OutCubic
}

TEST_F(TweenTimingTest, CurveEaseSamplesTheCurveOverTime) {
    const math::Curve curve = math::Curve::linear(0.0f, 0.0f, 1.0f, 2.0f); // overshoots to 2
    const TweenHandle h = tweenX(10.0f).ease(&curve);
    step(3);
    EXPECT_NEAR(x, 10.0f * curve.evaluate(0.3f), 1e-4f);
    EXPECT_NEAR(x, 6.0f, 1e-4f);
    step(7);
    EXPECT_NEAR(x, 20.0f, 1e-4f); // a curve decides its own end
    EXPECT_FALSE(tweens.isActive(h));

    // The null pointer removes the curve and leaves linear progress. With the curve still set, y
    // would be 10 at half time.
    tweenY(10.0f).ease(&curve).ease(nullptr);
    step(5);
    EXPECT_NEAR(y, 5.0f, 1e-4f);
}

TEST_F(TweenTimingTest, NewTweenWaitsForTheNextPassAndThenTakesItsWholeDelta) {
    tweenX(10.0f);
    EXPECT_EQ(sets, 0);
    // A tween takes no share of the time before its first pass, and the full 0.25 s of that pass
    // counts.
    tweens.update(0.25f, 0.25f);
    EXPECT_NEAR(x, 2.5f, 1e-5f);
}

TEST_F(TweenTimingTest, TweenCreatedByACallbackStartsInTheFollowingPass) {
    tweens.delayedCall(
        0.1f, [this] { tweenY(10.0f); }, false);
    step(); // the delayed call fires and creates the tween
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(sets, 0);
    // The tween starts from zero here and gets 0.3 s. Nothing is carried over from the pass that
    // created it.
    tweens.update(0.3f, 0.3f);
    EXPECT_NEAR(y, 3.0f, 1e-5f);
}

TEST_F(TweenTimingTest, StartValueIsReadWhenTheDelayEndsNotAtCreation) {
    tweenX(10.0f).delay(0.5f);
    x = 4.0f; // moved by someone else before the tween starts
    step(4);
    EXPECT_EQ(sets, 0);
    x = 6.0f;
    step(6); // the delay ends on the fifth step, then 0.5 s in: halfway from 6
    // 6 + (10 - 6) * 0.5 = 8. A start value read at creation would give 5, and the intermediate 4
    // would give 7.
    EXPECT_NEAR(x, 8.0f, 1e-4f);
}

TEST_F(TweenTimingTest, DelayLeftoverCarriesIntoTheTween) {
    int completions = 0;
    tweenX(10.0f).delay(0.25f).onComplete([&] { ++completions; });
    step(2);
    EXPECT_EQ(sets, 0);
    step(); // 0.3 s: 0.05 s past the delay
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    step(9); // 1.2 s: 0.95 s into the tween
    EXPECT_EQ(completions, 0);
    step();
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTimingTest, RealTimeTweensRunWhileGameTimeIsStopped) {
    float game = 0.0f;
    float real = 0.0f;
    tweenOf(game, 10.0f, 1.0f);
    tweenOf(real, 10.0f, 1.0f).realTime();
    int realCalls = 0;
    int gameCalls = 0;
    // Delayed calls use real time by default. Passing false puts the second one on game time.
    tweens.delayedCall(0.2f, [&] { ++realCalls; });
    tweens.delayedCall(
        0.2f, [&] { ++gameCalls; }, false);
    for (int i = 0; i < 5; ++i) {
        tweens.update(0.0f, 0.1f);
    }
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 5.0f, 1e-4f);
    EXPECT_EQ(realCalls, 1);
    EXPECT_EQ(gameCalls, 0);
    // Now real time stands still and 0.2 s of game time pass, enough for the game call and a fifth
    // of the game tween.
    tweens.update(0.2f, 0.0f);
    EXPECT_EQ(gameCalls, 1);
    EXPECT_NEAR(game, 2.0f, 1e-4f);
}

// With no duration the loops collapse into one setter call with the end value. Three incremental
// loops would otherwise add 5 each and reach 18 from 3.
TEST_F(TweenTimingTest, ZeroDurationEndsOnItsFirstPassEvenWithZeroDelta) {
    x = 3.0f;
    std::vector<std::string> order;
    tweens
        .to<float>([this] { return x; },
                   [&](float v) {
                       x = v;
                       order.push_back("set");
                   },
                   8.0f, 0.0f)
        .loops(3, LoopType::Incremental)
        .onComplete([&] { order.push_back("complete"); });
    EXPECT_EQ(x, 3.0f);
    tweens.update(0.0f, 0.0f);
    EXPECT_EQ(x, 8.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"set", "complete"}));
}

// Such a delta counts as no time at all. If NaN reached the stored time, the later normal step
// could not bring the tween back.
TEST_F(TweenTimingTest, NegativeAndNanDeltasDoNotMoveTweens) {
    tweenX(10.0f);
    tweens.update(-1.0f, -1.0f);
    tweens.update(std::nanf(""), std::nanf(""));
    EXPECT_EQ(x, 0.0f);
    step();
    EXPECT_NEAR(x, 1.0f, 1e-5f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    int steps; // of 0.1 s, on a 0 -> 10 one-second linear tween
    float expected;
    bool completed;
    // Calls of onStepComplete, one per finished loop including the last, since a 0.1 s pass cannot
    // cross two loops here.
    int stepCompletes;
};

// Whole loops come first, then the rest. Endless yoyo after 3.6 s has finished three loops and is
// 0.6 into a backward one, so 10 - 6 = 4. Incremental after 2.5 s has 2 * 10 + 5 = 25.
constexpr LoopCase kLoopCases[] = {
    {"restart mid second loop", LoopType::Restart, 2, 15, 5.0f, false, 1},
    {"restart end", LoopType::Restart, 2, 20, 10.0f, true, 2},
    {"yoyo going back", LoopType::Yoyo, 2, 13, 7.0f, false, 1},
    {"yoyo even count ends at start", LoopType::Yoyo, 2, 20, 0.0f, true, 2},
    {"yoyo odd count ends at end", LoopType::Yoyo, 3, 30, 10.0f, true, 3},
    {"incremental mid third loop", LoopType::Incremental, 3, 25, 25.0f, false, 2},
    {"incremental end", LoopType::Incremental, 3, 30, 30.0f, true, 3},
    {"endless restart", LoopType::Restart, kInfiniteLoops, 52, 2.0f, false, 5},
    {"endless yoyo backward", LoopType::Yoyo, kInfiniteLoops, 36, 4.0f, false, 3},
    {"endless incremental", LoopType::Incremental, kInfiniteLoops, 45, 45.0f, false, 4},
};

TEST_F(TweenTimingTest, LoopsOfEveryType) {
    for (const LoopCase& c : kLoopCases) {
        SCOPED_TRACE(c.name);
        TweenManager manager;
        float value = 0.0f;
        int completions = 0;
        int stepCompletes = 0;
        const TweenHandle h =
            manager.to<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                .loops(c.loops, c.type)
                .onStepComplete([&] { ++stepCompletes; })
                .onComplete([&] { ++completions; });
        for (int i = 0; i < c.steps; ++i) {
            manager.update(0.1f, 0.1f);
        }
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(completions, c.completed ? 1 : 0);
        EXPECT_EQ(manager.isActive(h), !c.completed);
        EXPECT_EQ(stepCompletes, c.stepCompletes);
        if (c.completed) {
            EXPECT_EQ(value, c.expected) << "the last loop must land exactly";
        }
    }
}

// 3.25 s is three finished loops and a quarter of the fourth: restart shows 2.5, yoyo is coming
// back at 7.5, and incremental has 30 + 2.5.
TEST_F(TweenTimingTest, OneBigDeltaCrossesSeveralLoopsAndCarriesTheRest) {
    float restart = 0.0f;
    float yoyo = 0.0f;
    float incremental = 0.0f;
    int restartSteps = 0;
    const TweenHandle r =
        tweenOf(restart, 10.0f, 1.0f).loops(5, LoopType::Restart).onStepComplete([&] {
            ++restartSteps;
        });
    tweenOf(yoyo, 10.0f, 1.0f).loops(kInfiniteLoops, LoopType::Yoyo);
    tweenOf(incremental, 10.0f, 1.0f).loops(kInfiniteLoops, LoopType::Incremental);
    tweens.update(3.25f, 3.25f);
    EXPECT_NEAR(restart, 2.5f, 1e-4f);
    EXPECT_EQ(tweens.completedLoops(r), 3);
    EXPECT_NEAR(tweens.elapsed(r), 3.25f, 1e-4f);
    EXPECT_EQ(restartSteps, 1);     // once per pass, however many loops it crossed
    EXPECT_NEAR(yoyo, 7.5f, 1e-4f); // fourth loop runs backwards
    EXPECT_NEAR(incremental, 32.5f, 1e-4f);

    int completions = 0;
    tweens.to<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.001f)
        .loops(kInfiniteLoops)
        .onComplete([&] { ++completions; });
    // 1e6 s at 0.001 s per loop is about 1e9 loops, so the position must be calculated and not
    // reached loop by loop. The same pass takes the five-loop tween past its end.
    tweens.update(1e6f, 1e6f); // a million loops in one pass must stay cheap
    EXPECT_EQ(completions, 0);
    tweens.update(100.0f, 100.0f);
    EXPECT_EQ(restart, 10.0f);
    EXPECT_FALSE(tweens.isActive(r));
}

// The given 10 is the start and the current 2 is the end, so one step gives 10 - 0.8 = 9.2.
TEST_F(TweenTimingTest, FromTweensStartAtTheGivenValueAndEndAtTheCurrentOne) {
    x = 2.0f;
    tweens.from<float>([this] { return x; }, [this](float v) { x = v; }, 10.0f, 1.0f);
    step();
    EXPECT_NEAR(x, 9.2f, 1e-4f);
    step(9);
    EXPECT_EQ(x, 2.0f);
}

TEST_F(TweenTimingTest, ElapsedAndDurationReportPlayTimeWithoutDelay) {
    const TweenHandle h = tweenX(10.0f, 2.0f).delay(0.5f).loops(2);
    // The length of a single loop, without the delay or the second loop.
    EXPECT_EQ(tweens.duration(h), 2.0f);
    step(5);
    EXPECT_EQ(tweens.elapsed(h), 0.0f);
    step(25);
    // 30 steps are 3.0 s, less the 0.5 s delay. That is one full loop of 2 s and a quarter of the
    // next.
    EXPECT_NEAR(tweens.elapsed(h), 2.5f, 1e-4f);
    EXPECT_EQ(tweens.completedLoops(h), 1);
    EXPECT_EQ(tweens.elapsed(TweenHandle{}), 0.0f);
}

} // namespace
} // namespace engine::tween::testing
