/*
 * Checks how tweens and sequences end or halt: by kill, forced completion, a dead target, a
 * throwing callable or a pause. The tests drive a manager in fixed steps of 0.1 seconds, so a
 * tween from 0 to 10 over one second moves by 1 per step. They then compare the value, the
 * handle's state and a log of fired callbacks. Several tests change the manager from inside its
 * own callbacks, where the order in which tweens were created decides what still runs in that
 * pass.
 */
#include "TweenTestSupport.h"

#include <memory>
#include <stdexcept>

namespace engine::tween::testing {
namespace {

using TweenControlTest = TweenTest;

TEST_F(TweenControlTest, KillStopsWhereItIsAndFiresOnlyOnKill) {
    const TweenHandle h = tweenX(10.0f).onComplete(record("complete")).onKill(record("kill"));
    step(3);
    EXPECT_TRUE(tweens.kill(h));
    EXPECT_NEAR(x, 3.0f, 1e-4f);
    EXPECT_FALSE(tweens.isActive(h));
    // A second kill reports false, because the handle no longer names a live tween.
    EXPECT_FALSE(tweens.kill(h));
    step(3);
    EXPECT_NEAR(x, 3.0f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

// One forced completion: the tween runs from 0 to 10 in one second per loop, is updated
// stepsBefore times by 0.1 seconds, and must then land on the expected value.
struct CompleteCase {
    const char* name;
    LoopType type;
    int loops;
    int stepsBefore;
    float expected;
};

// The end value depends on the last loop, not on the current one. Two yoyo loops finish back at 0,
// three finish at 10, and three incremental loops add up to 30. An endless tween has no last loop,
// so the current one is finished: after 15 steps it is halfway through the second loop, which ends
// at 20 for incremental and at 0 for yoyo.
constexpr CompleteCase kCompleteCases[] = {
    {"single loop, never updated", LoopType::Restart, 1, 0, 10.0f},
    {"restart", LoopType::Restart, 3, 4, 10.0f},
    {"yoyo even count ends at the start", LoopType::Yoyo, 2, 4, 0.0f},
    {"yoyo odd count", LoopType::Yoyo, 3, 14, 10.0f},
    {"incremental jumps to the last loop", LoopType::Incremental, 3, 4, 30.0f},
    {"endless incremental finishes the current loop", LoopType::Incremental, kInfiniteLoops, 15,
     20.0f},
    {"endless yoyo finishes the current (backward) loop", LoopType::Yoyo, kInfiniteLoops, 15, 0.0f},
};

TEST_F(TweenControlTest, KillWithCompleteJumpsToTheEndOfTheLastLoop) {
    for (const CompleteCase& c : kCompleteCases) {
        SCOPED_TRACE(c.name);
        // A fresh manager and value for each case, so no loop state carries over from the one
        // before.
        TweenManager manager;
        float value = 0.0f;
        std::vector<std::string> order;
        const TweenHandle h =
            manager.to<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                .loops(c.loops, c.type)
                .onComplete([&] { order.push_back("complete"); })
                .onKill([&] { order.push_back("kill"); });
        for (int i = 0; i < c.stepsBefore; ++i) {
            manager.update(0.1f, 0.1f);
        }
        EXPECT_TRUE(manager.kill(h, true));
        // Compared exactly: completion has to land on the end value itself, without the rounding
        // error that summed steps would leave.
        EXPECT_EQ(value, c.expected);
        // Completion is reported before the kill, and each fires once, even for a tween that was
        // never updated.
        EXPECT_EQ(order, (std::vector<std::string>{"complete", "kill"}));
        EXPECT_FALSE(manager.isActive(h));
    }
}

TEST_F(TweenControlTest, CompletingFromItsOwnOnCompleteDoesNotCompleteTwice) {
    int completions = 0;
    // Declared before the tween is built, because the callback captures it by reference and reads
    // it only when it runs.
    TweenHandle h;
    h = tweenX(10.0f).onComplete([&] {
        ++completions;
        tweens.complete(h);
    });
    step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tweens.isActive(h));
}

TEST_F(TweenControlTest, KillTargetKillsTweensAndSequencesOfThatTargetOnly) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    const TweenHandle t1 = tweenOf(a, 10.0f, 1.0f).target(7);
    const TweenHandle t2 = tweenOf(b, 10.0f, 1.0f).target(7).onComplete(record("t2 complete"));
    const TweenHandle other = tweenOf(c, 10.0f, 1.0f).target(8);
    // The target belongs to the sequence, not to the tween inside it, so the pair counts as one
    // kill.
    const TweenHandle s1 = tweens.sequence().append(tweenX(5.0f)).target(7);
    const TweenHandle childOf7 = tweenY(5.0f).target(7);
    // The reverse case: the child carries the target and its sequence does not, so the child is
    // completed and the sequence lives on.
    const TweenHandle s2 = tweens.sequence().append(childOf7).appendInterval(1.0f);
    step(2);

    // The four are both plain tweens, the first sequence and the child of the second one. The
    // tween inside the first sequence is completed with it but not counted.
    EXPECT_EQ(tweens.killTarget(7, true), 4u);
    EXPECT_EQ(a, 10.0f);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(y, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"t2 complete"}));
    for (TweenHandle h : {t1, t2, s1, childOf7}) {
        EXPECT_FALSE(tweens.isActive(h));
    }
    EXPECT_TRUE(tweens.isActive(other));
    EXPECT_TRUE(tweens.isActive(s2)); // the sequence itself had no target
    EXPECT_EQ(tweens.killTarget(7), 0u);
    // The value for no target matches nothing; otherwise this call would also kill each tween that
    // was never given a target.
    EXPECT_EQ(tweens.killTarget(kNoTarget), 0u);
}

TEST_F(TweenControlTest, KillAllWithCompleteFinishesEverything) {
    float a = 0.0f;
    tweenOf(a, 4.0f, 1.0f).onComplete(record("a"));
    tweenX(10.0f).loops(2, LoopType::Yoyo).onComplete(record("x"));
    tweens.sequence().append(tweenY(3.0f)).onComplete(record("sequence"));
    tweens.delayedCall(5.0f, record("call"));
    step();
    // Counts two tweens, one sequence and one delayed call; the tween nested in the sequence is
    // not counted by itself.
    EXPECT_EQ(tweens.killAll(true), 4u);
    EXPECT_EQ(a, 4.0f);
    // Two yoyo loops end where they began, so completing this tween puts it back to 0 instead of
    // 10.
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 3.0f);
    // Callbacks fire in the order the tweens were created, and the delayed call fires too,
    // although only one step of its 5 seconds has passed.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "x", "sequence", "call"}));
    EXPECT_EQ(tweens.stats().liveTweens, 0u);
    EXPECT_EQ(tweens.stats().liveSequences, 0u);
}

TEST_F(TweenControlTest, DeadTargetKillsTheTweenSilently) {
    tweens.setLivenessProbe(&isTargetAlive);
    const TweenHandle h =
        tweenX(10.0f).target(42).onComplete(record("complete")).onKill(record("kill"));
    const TweenHandle untargeted = tweenY(10.0f);
    step(2);
    // The target dies between two steps, so the next update must notice it before calling the
    // setter. The id is removed again afterwards because the set is shared with the probe.
    deadTargets().insert(42);
    const int setsBefore = sets;
    step();
    deadTargets().erase(42);
    EXPECT_FALSE(tweens.isActive(h));
    EXPECT_TRUE(tweens.isActive(untargeted));
    EXPECT_EQ(sets, setsBefore + 1); // only the untargeted tween moved
    EXPECT_NEAR(x, 2.0f, 1e-4f);
    // Neither callback may run for a dead target, not even the one for kills, since it could touch
    // an object that no longer exists.
    EXPECT_TRUE(log.empty());
}

// Covers four combinations: a plain tween or a sequence, ended through its handle or through its
// target. Completion normally writes the end value and fires callbacks, but a dead target must
// suppress both.
TEST_F(TweenControlTest, ForcedCompletionOfADeadTargetEndsItSilently) {
    tweens.setLivenessProbe(&isTargetAlive);
    for (bool byTarget : {false, true}) {
        for (bool sequence : {false, true}) {
            SCOPED_TRACE(std::string(byTarget ? "killTarget" : "complete") +
                         (sequence ? ", sequence" : ", tween"));
            const TweenHandle h = sequence ? TweenHandle(tweens.sequence()
                                                             .append(tweenY(10.0f))
                                                             .target(42)
                                                             .onComplete(record("complete"))
                                                             .onKill(record("kill")))
                                           : TweenHandle(tweenX(10.0f)
                                                             .target(42)
                                                             .onComplete(record("complete"))
                                                             .onKill(record("kill")));
            step(2);
            // Taken after the two normal steps, so any setter call made by the forced completion
            // shows up as a difference.
            const int setsBefore = sets;
            deadTargets().insert(42);
            if (byTarget) {
                tweens.killTarget(42, true);
            } else {
                tweens.complete(h);
            }
            deadTargets().erase(42);
            EXPECT_FALSE(tweens.isActive(h));
            EXPECT_EQ(sets, setsBefore);
            EXPECT_TRUE(log.empty());
            EXPECT_EQ(tweens.stats().liveTweens, 0u);
        }
    }
}

TEST_F(TweenControlTest, PauseHoldsTimeAndPlayResumes) {
    const TweenHandle h = tweenX(10.0f);
    step(2);
    EXPECT_TRUE(tweens.pause(h));
    EXPECT_FALSE(tweens.isPlaying(h));
    EXPECT_TRUE(tweens.isActive(h));
    step(5);
    EXPECT_NEAR(x, 2.0f, 1e-4f);
    // Elapsed time stays at 0.2 through five steps while paused, so resuming goes on from there
    // and the next step reaches 3 without a jump.
    EXPECT_NEAR(tweens.elapsed(h), 0.2f, 1e-5f);
    EXPECT_TRUE(tweens.play(h));
    step();
    EXPECT_NEAR(x, 3.0f, 1e-4f);

    // A tween can also be created paused; it must not move until it is played.
    const TweenHandle created = tweenY(10.0f).paused();
    step();
    EXPECT_EQ(y, 0.0f);
    EXPECT_FALSE(tweens.pause(TweenHandle{}));
    EXPECT_FALSE(tweens.isPlaying(created));
}

TEST_F(TweenControlTest, StaleHandleNeverReachesTheTweenReusingItsSlot) {
    EXPECT_TRUE(TweenHandle{}.isNone());
    EXPECT_FALSE(tweens.isActive(TweenHandle{}));
    EXPECT_FALSE(tweens.kill(TweenHandle{}));

    // Far more tweens than slots, so slots are certainly reused.
    std::vector<TweenHandle> old;
    for (int i = 0; i < 500; ++i) {
        old.push_back(tweenX(10.0f));
        // Each tween is killed before the next is made, so its slot becomes free and the capacity
        // can stay below the 500 handles issued.
        tweens.kill(old.back());
    }
    const TweenHandle reused = tweenY(10.0f);
    EXPECT_LT(tweens.stats().tweenCapacity, old.size());
    for (TweenHandle h : old) {
        // A reused slot must give a handle that differs from all earlier ones, otherwise an old
        // handle could pause or kill a tween it does not belong to.
        ASSERT_NE(h, reused);
        ASSERT_FALSE(tweens.isActive(h));
        ASSERT_FALSE(tweens.kill(h));
        ASSERT_FALSE(tweens.pause(h));
    }
    EXPECT_TRUE(tweens.isActive(reused));
    step(5);
    EXPECT_NEAR(y, 5.0f, 1e-4f);
    EXPECT_EQ(x, 0.0f);

    // A finished tween's handle goes stale the same way.
    step(5);
    EXPECT_FALSE(tweens.isActive(reused));
    const TweenHandle next = tweenX(1.0f);
    EXPECT_FALSE(tweens.isActive(reused));
    EXPECT_TRUE(tweens.isActive(next));
}

TEST_F(TweenControlTest, ThrowingSetterIsReportedAndOnlyThatTweenDies) {
    int calls = 0;
    const TweenHandle bad = tweens
                                .to<float>([] { return 0.0f; },
                                           [&](float) {
                                               // The first two steps succeed and the third throws.
                                               // The count staying at 3 after five steps proves
                                               // that the setter is not called again.
                                               if (++calls == 3) {
                                                   throw std::runtime_error("setter broke");
                                               }
                                           },
                                           1.0f, 1.0f)
                                .onKill(record("bad kill"));
    const TweenHandle good = tweenX(10.0f);
    step(5);
    EXPECT_FALSE(tweens.isActive(bad));
    EXPECT_EQ(calls, 3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("setter broke"), std::string::npos);
    EXPECT_TRUE(tweens.isActive(good));
    EXPECT_NEAR(x, 5.0f, 1e-4f); // the pass went on after the throw
    // A tween ended by an exception does not fire its kill callback.
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenControlTest, ThrowingGetterOrCallbackKillsThatTween) {
    const TweenHandle getter = tweens.to<float>(
        []() -> float { throw std::logic_error("no value"); }, [](float) {}, 1.f, 1.f);
    // The tween lasts a single step, so its completion callback runs in this pass. It throws an
    // int, so the manager must also handle exceptions that do not derive from std::exception.
    const TweenHandle complete =
        tweenX(1.0f, 0.1f).onComplete([] { throw 5; }).onKill(record("kill"));
    const TweenHandle call = tweens.delayedCall(0.0f, [] { throw std::runtime_error("call"); });
    step();
    EXPECT_FALSE(tweens.isActive(getter));
    EXPECT_FALSE(tweens.isActive(complete));
    EXPECT_FALSE(tweens.isActive(call));
    // Three failures in one pass are reported separately, and none of them stops the others from
    // being processed.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_TRUE(log.empty());
}

TEST_F(TweenControlTest, CallbackKillingItsOwnTweenMidUpdateIsSafe) {
    auto token = std::make_shared<int>(0);
    // Both handles live outside the lambda, which captures them by reference: the first is
    // assigned only once the tween has been built, and the second carries the new handle out.
    TweenHandle self;
    TweenHandle replacement;
    self = tweenX(10.0f)
               .onUpdate([this, token, &self, &replacement] {
                   // Kills the tween whose callback is running. The callable has to stay alive
                   // until it returns, although the handle is already dead.
                   tweens.kill(self);
                   // The slot must not be reused while this lambda still runs.
                   replacement = tweenY(10.0f);
                   ++*token; // captures still intact after the kill
               })
               .onComplete(record("complete"))
               .onKill(record("kill"));
    step();
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(token.use_count(), 1); // the killed tween's callables are gone
    EXPECT_FALSE(tweens.isActive(self));
    EXPECT_TRUE(tweens.isActive(replacement));
    EXPECT_EQ(y, 0.0f); // created mid-pass: first moves next pass
    step();
    EXPECT_NEAR(y, 1.0f, 1e-4f);
    // The value was set before the update callback ran, so x had reached 1 when the kill came and
    // stays there in the next step.
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

TEST_F(TweenControlTest, CallbackKillingLaterTweensStopsThemInTheSamePass) {
    float later = 0.0f;
    TweenHandle victim;
    // This tween is created first and therefore updated first, so the victim is killed before its
    // turn and its value never changes.
    tweenX(10.0f).onUpdate([&] { tweens.kill(victim); });
    victim = tweenOf(later, 10.0f, 1.0f);
    step();
    EXPECT_FALSE(tweens.isActive(victim));
    EXPECT_EQ(later, 0.0f);
}

TEST_F(TweenControlTest, KillAllFromACallbackKeepsWhatTheCallbackCreatesAfterwards) {
    float a = 0.0f;
    float b = 0.0f;
    TweenHandle created;
    tweenOf(a, 10.0f, 1.0f);
    // Sits between two tweens in creation order, so one has already moved when the kill comes and
    // the other has not had its turn.
    tweens.delayedCall(0.0f, [&] {
        tweens.killAll();
        created = tweenY(10.0f);
    });
    const TweenHandle after = tweenOf(b, 10.0f, 1.0f);
    tweens.sequence().append(tweenX(10.0f));
    step();
    EXPECT_NEAR(a, 1.0f, 1e-4f); // ran before the call in this pass
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(tweens.isActive(after));
    EXPECT_TRUE(tweens.isActive(created));
    // Just the tween created after the kill is left; the delayed call that did the killing is gone
    // as well.
    EXPECT_EQ(tweens.stats().liveTweens, 1u);
    EXPECT_EQ(tweens.stats().liveSequences, 0u);
    step();
    EXPECT_NEAR(y, 1.0f, 1e-4f);
}

TEST_F(TweenControlTest, UpdateFromInsideACallbackIsRefused) {
    // A nested update of one second would finish the other tween at 10. It is refused with one
    // error, and x ends at 1 from the outer pass alone.
    tweens.delayedCall(0.0f, [this] { tweens.update(1.0f, 1.0f); });
    tweenX(10.0f);
    step();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_NEAR(x, 1.0f, 1e-4f);
}

// The use count of the shared token shows when callables are destroyed. It starts at 1, and each
// of the three captured copies adds one, which gives 4.
TEST_F(TweenControlTest, EndedTweensReleaseTheirCapturedState) {
    auto token = std::make_shared<int>(0);
    tweenX(1.0f, 0.1f).onUpdate([token] {});
    const TweenHandle killed = tweenY(1.0f).onKill([token] {});
    {
        TweenManager doomed;
        doomed.delayedCall(1.0f, [token] {});
        EXPECT_EQ(token.use_count(), 4);
    }
    // Destroying a manager releases the callable of a call that never fired.
    EXPECT_EQ(token.use_count(), 3);
    step();
    // The 0.1 second tween ends in this step and drops its copy; the last copy goes when the other
    // tween is killed.
    EXPECT_EQ(token.use_count(), 2);
    tweens.kill(killed);
    EXPECT_EQ(token.use_count(), 1);
}

} // namespace
} // namespace engine::tween::testing
