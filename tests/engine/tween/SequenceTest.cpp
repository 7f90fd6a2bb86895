/*
 * Builds sequences from tweens, intervals and callbacks, advances the manager in small or large
 * steps, and compares the animated values and the log of fired callbacks. The fixture supplies the
 * manager, the x and y values, the log and the helpers; a step is 0.1 s, and tweenX and tweenY
 * last 1 s unless told otherwise. Values are compared loosely midway and exactly at an end. Most
 * expectations follow from the playhead: elapsed time less delay, folded into the current loop,
 * then mapped onto the child that covers it.
 */
#include "TweenTestSupport.h"

namespace engine::tween::testing {
namespace {

using SequenceTest = TweenTest;

TEST_F(SequenceTest, AppendedTweensPlayOneAfterAnother) {
    const TweenHandle a = tweenX(10.0f).onComplete(record("a"));
    const TweenHandle b = tweenY(10.0f).onComplete(record("b"));
    SequenceBuilder built = tweens.sequence().append(a).append(b).onComplete(record("sequence"));
    // Converting the builder yields the handle by which the manager knows the sequence.
    const TweenHandle s = built;
    EXPECT_EQ(built.duration(), 2.0f);
    EXPECT_EQ(tweens.duration(s), 2.0f);

    step(5);
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    // The second child hasn't been reached, so its setter must not have touched y.
    EXPECT_EQ(y, 0.0f);
    step(5);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(tweens.isActive(a)); // children live as long as their sequence
    step(5);
    EXPECT_NEAR(y, 5.0f, 1e-4f);
    step(5);
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "sequence"}));
    EXPECT_FALSE(tweens.isActive(s));
    EXPECT_FALSE(tweens.isActive(b));
}

TEST_F(SequenceTest, ChildrenAreDrivenOnlyByTheirSequence) {
    const TweenHandle a = tweenX(10.0f);
    tweens.sequence().append(a).delay(0.5f);
    step(4);
    // The delay belongs to the sequence, yet it holds the child back too: after 0.4 s no setter
    // has run.
    EXPECT_EQ(sets, 0);
    step(6);
    // 1.0 s elapsed less the 0.5 s delay leaves the child halfway.
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    // A child can't be paused by itself; its sequence owns its timing.
    EXPECT_FALSE(tweens.pause(a));
}

struct PlacementCase {
    const char* name;
    float xAt05; // x after 0.5 s
    float yAt05; // y after 0.5 s
    float yAt15; // y after 1.5 s
    float duration;
};

TEST_F(SequenceTest, JoinInsertAndIntervalsPlaceChildrenOnTheTimeline) {
    // With the insert, y runs from 0.25 to 1.25 s and stands at 2.5 after 0.5 s. With either
    // interval y starts at 1.5 s, so it is still 0 at the second reading.
    const PlacementCase cases[] = {
        {"join starts with the previous append", 5.0f, 5.0f, 10.0f, 1.0f},
        {"insert at 0.25", 5.0f, 2.5f, 10.0f, 1.25f},
        {"interval before the second append", 5.0f, 0.0f, 0.0f, 2.5f},
        {"prepended interval delays everything", 0.0f, 0.0f, 0.0f, 2.5f},
    };
    for (int i = 0; i < 4; ++i) {
        const PlacementCase& c = cases[i];
        SCOPED_TRACE(c.name);
        x = 0.0f;
        y = 0.0f;
        SequenceBuilder s = tweens.sequence().append(tweenX(10.0f));
        // The index picks the construction, so these branches must stay in the order of the rows
        // above.
        switch (i) {
        case 0:
            s.join(tweenY(10.0f));
            break;
        case 1:
            s.insert(0.25f, tweenY(10.0f));
            break;
        case 2:
            s.appendInterval(0.5f).append(tweenY(10.0f));
            break;
        case 3:
            s.append(tweenY(10.0f)).prependInterval(0.5f);
            break;
        }
        EXPECT_EQ(s.duration(), c.duration);
        step(5);
        EXPECT_NEAR(x, c.xAt05, 1e-4f);
        EXPECT_NEAR(y, c.yAt05, 1e-4f);
        step(10);
        EXPECT_NEAR(y, c.yAt15, 1e-4f);
        // Two rows last 2.5 s and are unfinished here; left alive they would go on writing x and y
        // during the next row.
        tweens.killAll();
    }
}

TEST_F(SequenceTest, CallbacksFireInTimelineOrderOnTheStepThatReachesThem) {
    tweens.sequence()
        .append(tweenX(10.0f).onComplete(record("x done")))
        .appendCallback(record("after x"))
        .insertCallback(0.35f, record("at 0.35"))
        .insertCallback(0.0f, record("at 0"))
        .append(tweenY(10.0f).onComplete(record("y done")))
        .appendCallback(record("end"))
        .onComplete(record("sequence"));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"at 0"}));
    step(2);
    // The playhead is at 0.3, short of 0.35, so nothing new may fire.
    EXPECT_EQ(log.size(), 1u);
    step();
    EXPECT_EQ(log.back(), "at 0.35");
    step(6);
    // The child's completion and the appended callback both fall at 1.0 s; the child reports
    // first. Inserted callbacks don't push back what was appended.
    EXPECT_EQ(log, (std::vector<std::string>{"at 0", "at 0.35", "x done", "after x"}));
    log.clear();
    step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"y done", "end", "sequence"}));
}

TEST_F(SequenceTest, LaterChildReadsItsStartWhenReachedEvenInOneBigStep) {
    tweens.sequence().append(tweenX(10.0f)).append(tweenX(20.0f)).append(tweenX(0.0f));
    tweens.update(1.5f, 1.5f); // finishes the first child, then the second starts from 10
    EXPECT_NEAR(x, 15.0f, 1e-4f);
    // The playhead reaches 2.5: the second child finishes at 20 and the third, heading for 0 from
    // there, is halfway.
    tweens.update(1.0f, 1.0f);
    EXPECT_NEAR(x, 10.0f, 1e-4f);
}

TEST_F(SequenceTest, RestartLoopsReplayTheTimelineAndItsCallbacks) {
    int ends = 0;
    int stepCompletes = 0;
    const TweenHandle s = tweens.sequence()
                              .append(tweenX(10.0f))
                              .appendCallback([&] { ++ends; })
                              .loops(3, LoopType::Restart)
                              .onStepComplete([&] { ++stepCompletes; })
                              .onComplete(record("done"));
    step(15);
    // Halfway through the second loop x is 5 because the child restarts from 0. Reading its start
    // again from the finished value would leave it at 10.
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(tweens.completedLoops(s), 1);
    step(15);
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(stepCompletes, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheChildrenBackwards) {
    int ends = 0;
    tweens.sequence()
        .append(tweenX(10.0f))
        .append(tweenX(20.0f))
        .appendCallback([&] { ++ends; })
        .loops(2, LoopType::Yoyo)
        .onComplete(record("done"));
    // One pass takes 2 s, so this stops at the turning point, with the way back still to come.
    step(20);
    EXPECT_EQ(x, 20.0f);
    step(5); // playhead back at 1.5
    EXPECT_NEAR(x, 15.0f, 1e-4f);
    step(10); // playhead at 0.5
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    EXPECT_TRUE(log.empty());
    step(5);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(ends, 1); // callbacks fire going forward only
    EXPECT_EQ(log, (std::vector<std::string>{"done"}));
}

TEST_F(SequenceTest, EndlessYoyoRunsForwardAgainAndRefiresCallbacks) {
    int ends = 0;
    const TweenHandle s = tweens.sequence()
                              .append(tweenX(10.0f))
                              .appendCallback([&] { ++ends; })
                              .loops(kInfiniteLoops, LoopType::Yoyo);
    step(25);
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    // At 2.5 s the backward pass has gone by without firing; the third pass reaches its end at 3.0
    // s and raises the count to 2.
    EXPECT_EQ(ends, 1);
    step(10);
    EXPECT_EQ(ends, 2);
    tweens.update(40.25f, 40.25f); // skips whole loops, lands on a forward one
    // 3.5 + 40.25 = 43.75 s is 43 whole passes and three quarters of a returning one, which puts
    // the playhead at 0.25.
    EXPECT_NEAR(x, 2.5f, 1e-3f);
    EXPECT_TRUE(tweens.isActive(s));
}

TEST_F(SequenceTest, KillTakesTheChildrenWithIt) {
    const TweenHandle a = tweenX(10.0f).onKill(record("child kill"));
    const TweenHandle s = tweens.sequence().append(a).onKill(record("sequence kill"));
    step(3);
    EXPECT_TRUE(tweens.kill(s));
    EXPECT_FALSE(tweens.isActive(a));
    // Children are ended before the sequence reports its own kill.
    EXPECT_EQ(log, (std::vector<std::string>{"child kill", "sequence kill"}));
    EXPECT_EQ(tweens.stats().liveTweens, 0u);
    step();
    // Killing neither finishes nor rewinds: x stays where the third step left it.
    EXPECT_NEAR(x, 3.0f, 1e-4f);
}

TEST_F(SequenceTest, CompleteRunsTheRestOfTheTimelineToItsEnd) {
    tweens.sequence()
        .append(tweenX(10.0f))
        .appendCallback(record("middle"))
        .append(tweenY(5.0f).onComplete(record("y")))
        .onComplete(record("sequence"));
    step(3);
    const TweenHandle yoyo =
        tweens.sequence().append(tweenOf(y, 1.0f, 1.0f)).loops(2, LoopType::Yoyo);
    // Passing true completes what is running instead of dropping it, so callbacks not yet reached
    // still fire in timeline order.
    tweens.killAll(true);
    EXPECT_EQ(x, 10.0f);
    // Two yoyo loops end where they began, so completing that sequence doesn't leave y at its
    // target of 1.
    EXPECT_EQ(y, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"middle", "y", "sequence"}));
    EXPECT_FALSE(tweens.isActive(yoyo));
}

TEST_F(SequenceTest, CompletingAYoyoSequenceLeavesChildrenAtTheirStart) {
    x = 1.0f;
    const TweenHandle s =
        tweens.sequence().append(tweenX(10.0f)).loops(2, LoopType::Yoyo).onComplete(record("end"));
    // Completed before any update, so the child must still read its start value of 1 in order to
    // return to it.
    EXPECT_TRUE(tweens.complete(s));
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(SequenceTest, KilledOrDeadChildLeavesTheSequenceRunning) {
    tweens.setLivenessProbe(&isTargetAlive);
    // This onKill must stay silent: a tween whose target has died ends without callbacks.
    const TweenHandle doomed = tweenX(10.0f).target(99).onKill(record("never"));
    const TweenHandle killed = tweenY(10.0f);
    float z = 0.0f;
    const TweenHandle s =
        tweens.sequence().append(doomed).join(killed).append(tweenOf(z, 10.0f, 1.0f));
    step(2);
    deadTargets().insert(99);
    tweens.kill(killed);
    step(13);
    deadTargets().erase(99);
    EXPECT_FALSE(tweens.isActive(doomed));
    EXPECT_NEAR(x, 2.0f, 1e-4f);
    EXPECT_NEAR(y, 2.0f, 1e-4f);
    // z starts at 1.0 s and is halfway at 1.5 s, so the two lost children still keep their place
    // on the timeline.
    EXPECT_NEAR(z, 5.0f, 1e-4f);
    EXPECT_TRUE(tweens.isActive(s));
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, SequenceWithADeadTargetDiesSilentlyWithItsChildren) {
    tweens.setLivenessProbe(&isTargetAlive);
    const TweenHandle child = tweenX(10.0f).onKill(record("child"));
    // The target is set on the sequence alone, yet its death takes the child along.
    const TweenHandle s = tweens.sequence().append(child).target(5).onKill(record("sequence"));
    step();
    deadTargets().insert(5);
    step();
    deadTargets().erase(5);
    EXPECT_FALSE(tweens.isActive(s));
    EXPECT_FALSE(tweens.isActive(child));
    EXPECT_TRUE(log.empty());
}

TEST_F(SequenceTest, RealTimeSequenceIgnoresStoppedGameTime) {
    tweens.sequence().append(tweenX(10.0f)).realTime();
    tweens.sequence().append(tweenY(10.0f));
    for (int i = 0; i < 4; ++i) {
        // The first argument is game time, the second real time. Only the real-time sequence sees
        // the 0.4 s.
        tweens.update(0.0f, 0.1f);
    }
    EXPECT_NEAR(x, 4.0f, 1e-4f);
    EXPECT_EQ(y, 0.0f);
}

TEST_F(SequenceTest, CallbackOnlySequenceCompletesOnItsFirstPass) {
    tweens.sequence().appendCallback(record("call")).onComplete(record("done"));
    // A timeline of zero length is already at its end, so even a zero step fires the callback and
    // completes it.
    tweens.update(0.0f, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"call", "done"}));
    EXPECT_EQ(tweens.stats().liveSequences, 0u);
    EXPECT_EQ(tweens.stats().liveTweens, 0u);
}

TEST_F(SequenceTest, ChildCallbacksMayKillTheSequenceOrOtherChildren) {
    // Both handles are declared first because the callbacks capture them by reference and read
    // them only once the steps run.
    TweenHandle s;
    TweenHandle second;
    second = tweenY(10.0f).onKill(record("second killed"));
    s = tweens.sequence()
            .append(tweenX(10.0f).onUpdate([&] { tweens.kill(second); }))
            .join(second)
            .insertCallback(0.5f, [&] { tweens.kill(s); })
            .onKill(record("sequence killed"));
    step(6);
    EXPECT_FALSE(tweens.isActive(s));
    EXPECT_NEAR(x, 5.0f, 1e-4f);
    // The first child's update kills the joined one before it is driven, so y is never written.
    EXPECT_EQ(y, 0.0f);
    // The update callback asks again on later steps, but an ended tween reports its kill just
    // once.
    EXPECT_EQ(log, (std::vector<std::string>{"second killed", "sequence killed"}));
    EXPECT_EQ(tweens.stats().liveTweens, 0u);
}

TEST_F(SequenceTest, ChildDelayAndLoopsArePartOfItsSpan) {
    int childSteps = 0;
    SequenceBuilder s =
        tweens.sequence()
            .append(tweenX(10.0f, 0.5f).delay(0.2f).loops(2, LoopType::Yoyo).onStepComplete([&] {
                ++childSteps;
            }))
            .append(tweenY(10.0f, 0.5f));
    // The child spans 0.2 + 2 * 0.5 = 1.2 s, and y adds 0.5 s.
    EXPECT_NEAR(s.duration(), 1.7f, 1e-6f);
    step();
    EXPECT_EQ(sets, 0); // still in the child's delay
    step(3);
    // At 0.4 s the child is 0.2 s into its 0.5 s forward pass: 10 * 0.4 = 4.
    EXPECT_NEAR(x, 4.0f, 1e-4f);
    step(5); // 0.9 s: 0.2 s into the backward loop
    EXPECT_NEAR(x, 6.0f, 1e-4f);
    EXPECT_EQ(childSteps, 1);
    step(3);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(childSteps, 2);
    EXPECT_NEAR(y, 0.0f, 1e-4f); // starts at 1.2 s, right after the child's span
    step(2);
    EXPECT_NEAR(y, 4.0f, 1e-4f);
}

TEST_F(SequenceTest, CompletingEverythingFromInsideARunningSequence) {
    const TweenHandle s = tweens.sequence()
                              .append(tweenX(10.0f))
                              .insertCallback(0.3f, [this] { tweens.killAll(true); })
                              .append(tweenY(10.0f).onComplete(record("y")))
                              .onComplete(record("sequence"));
    float other = 0.0f;
    tweenOf(other, 1.0f, 5.0f).onComplete(record("other"));
    step(5);
    EXPECT_FALSE(tweens.isActive(s));
    EXPECT_EQ(x, 10.0f);
    EXPECT_EQ(y, 10.0f);
    EXPECT_EQ(other, 1.0f);
    // The nested call finishes the sequence it was made from, including the child not yet started,
    // before it moves on to the unrelated tween. The remaining steps find nothing to do.
    EXPECT_EQ(log, (std::vector<std::string>{"y", "sequence", "other"}));
    EXPECT_EQ(tweens.stats().liveTweens, 0u);
}

TEST_F(SequenceTest, MisuseIsReportedAndIgnored) {
    const TweenHandle gone = tweenX(1.0f);
    tweens.kill(gone);
    SequenceBuilder s = tweens.sequence().append(gone);
    const TweenHandle other = tweens.sequence();
    s.append(other);
    // One error for the ended tween, one for trying to nest a sequence. Neither adds time, so the
    // duration stays 0.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(s.duration(), 0.0f);
    tweens.kill(s);
    s.append(tweenY(1.0f)); // adding to an ended sequence
    EXPECT_EQ(errors.size(), 3u);
}

} // namespace
} // namespace engine::tween::testing
