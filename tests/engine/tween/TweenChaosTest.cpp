/*
 * Runs seeded random work against one TweenManager for 400 frames, with callbacks that re-enter
 * the manager while it updates or kills. Each frame does six top-level actions, changes one
 * liveness flag, updates, then checks that ended handles are still ended. Callbacks made at one
 * depth act one level deeper or more, and that depth limit is what lets the killAll rounds at the
 * end run dry. Tweens hold pointers into the Chaos object and callbacks hold its this pointer, so
 * it has to outlive the updates and kills.
 */
#include "engine/tween/TweenManager.h"

#include <array>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace engine::tween {
namespace {

// Random work where callbacks themselves create, kill and complete tweens and sequences
// (mostly useful under AddressSanitizer). Checks that ended handles never come back and that
// everything can be killed at the end.
class Chaos {
public:
    Chaos(TweenManager& tweens, unsigned seed) : tweens_(tweens), rng_(seed) {
        tweens_.setErrorHandler([](std::string_view) {});
        tweens_.setWarningHandler([](std::string_view) {});
    }

    void act(int depth) {
        // Stops chains of callbacks: act(0) can lead to act(1), act(2) and act(3), while act(4)
        // does nothing. Without the cap a kill callback could create new tweens forever.
        if (depth > 3) {
            return;
        }
        // Values 5, 10 and 11 fall to default and do nothing, so a quarter of the calls create a
        // tween and a quarter are idle.
        switch (pick(12)) {
        case 0:
        case 1:
        case 2:
            remember(makeTween(depth));
            break;
        case 3:
            remember(makeSequence(depth));
            break;
        case 4:
            tweens_.kill(randomHandle(), pick(2) == 0);
            break;
        case 6:
            if (pick(10) == 0) {
                tweens_.killTarget(static_cast<TargetId>(1 + pick(4)), pick(2) == 0);
            }
            break;
        case 7:
            // With the outer 1 in 12 this is 1 in 1200 calls, about two per seed from the 2400
            // top-level calls. More often, and few tweens would live long enough to interact.
            if (pick(100) == 0) {
                tweens_.killAll(pick(2) == 0);
            }
            break;
        case 8:
            pick(2) == 0 ? tweens_.pause(randomHandle()) : tweens_.play(randomHandle());
            break;
        case 9:
            remember(tweens_.delayedCall(
                0.05f * static_cast<float>(pick(5)), [this, depth] { act(depth + 1); },
                pick(2) == 0));
            break;
        default:
            break;
        }
    }

    // A handle seen inactive once moves to ended_ and must stay inactive in every later frame,
    // even after its slot is reused. The assertion returns from this method alone, so the caller
    // has to test for a fatal failure itself.
    void checkEndedHandlesStayEnded() {
        for (const TweenHandle h : handles_) {
            if (tweens_.isActive(h)) {
                continue;
            }
            ended_.push_back(h);
        }
        for (const TweenHandle h : ended_) {
            ASSERT_FALSE(tweens_.isActive(h));
        }
        std::erase_if(handles_, [this](TweenHandle h) { return !tweens_.isActive(h); });
    }

private:
    // Both bounds of the distribution are inclusive, hence n - 1. n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Handles are pruned once per frame, so this can also return one that has already ended, or an
    // empty one when nothing is remembered. The manager has to cope with both.
    TweenHandle randomHandle() {
        if (handles_.empty()) {
            return {};
        }
        return handles_[static_cast<std::size_t>(pick(static_cast<int>(handles_.size())))];
    }

    void remember(TweenHandle h) { handles_.push_back(h); }

    TweenHandle makeTween(int depth) {
        // 32 floats serve all tweens, so several may write the same value at once.
        float* value = &values_[static_cast<std::size_t>(pick(static_cast<int>(values_.size())))];
        auto builder =
            tweens_.to<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                              0.05f * static_cast<float>(pick(6)));
        builder.ease(static_cast<Ease>(pick(kEaseCount)))
            .loops(pick(4) - 1, static_cast<LoopType>(pick(3)))
            .target(static_cast<TargetId>(pick(5)))
            .delay(0.05f * static_cast<float>(pick(3)));
        switch (pick(4)) {
        case 0:
            // This runs on each update of the tween, so it acts one time in eight to keep the
            // number of tweens from exploding.
            builder.onUpdate([this, depth] {
                if (pick(8) == 0) {
                    act(depth + 1);
                }
            });
            break;
        case 1:
            builder.onComplete([this, depth] { act(depth + 1); });
            break;
        case 2:
            builder.onKill([this, depth] { act(depth + 1); });
            break;
        default:
            break;
        }
        return builder;
    }

    // Children are built at depth + 1, so their callbacks act at depth + 2. Their handles are not
    // remembered, and with pick(4) giving 0 the sequence may start out empty.
    TweenHandle makeSequence(int depth) {
        SequenceBuilder s = tweens_.sequence();
        const int children = pick(4);
        for (int i = 0; i < children; ++i) {
            switch (pick(4)) {
            case 0:
                s.append(makeTween(depth + 1));
                break;
            case 1:
                s.join(makeTween(depth + 1));
                break;
            case 2:
                s.insert(0.05f * static_cast<float>(pick(8)), makeTween(depth + 1));
                break;
            default:
                s.insertCallback(0.05f * static_cast<float>(pick(8)),
                                 [this, depth] { act(depth + 1); });
                break;
            }
        }
        if (pick(3) == 0) {
            s.append(randomHandle()); // may steal a running tween, or be rejected
        }
        s.loops(pick(4) - 1, static_cast<LoopType>(pick(3)))
            .target(static_cast<TargetId>(pick(5)))
            .onComplete([this, depth] { act(depth + 1); });
        return s;
    }

    TweenManager& tweens_;
    // One generator feeds every pick, so adding or removing a pick call changes the rest of the
    // run for that seed.
    std::mt19937 rng_;
    std::array<float, 32> values_{};
    std::vector<TweenHandle> handles_;
    std::vector<TweenHandle> ended_;
};

std::array<bool, 5> gAlive = {true, true, true, true, true};
bool probe(TargetId id) {
    return gAlive[static_cast<std::size_t>(id % 5)];
}

class TweenChaosTest : public ::testing::TestWithParam<unsigned> {};

TEST_P(TweenChaosTest, CallbacksCreatingAndKillingAtRandomKeepStateSound) {
    // The flags are global and a previous seed may have left some false.
    gAlive.fill(true);
    TweenManager tweens;
    tweens.setLivenessProbe(&probe);
    Chaos chaos(tweens, GetParam());
    // Separate from the generator in Chaos, so the frame times of a seed do not depend on how many
    // picks the callbacks made.
    std::mt19937 rng(GetParam());
    for (int frame = 0; frame < 400; ++frame) {
        for (int i = 0; i < 6; ++i) {
            chaos.act(0);
        }
        // Takes ids 1 to 4 in turn. Frame 29 marks id 2 dead, and frame 33 sets it alive again, so
        // it is dead for four updates.
        gAlive[static_cast<std::size_t>(1 + frame % 4)] = frame % 29 != 0;
        const float dt = std::uniform_real_distribution<float>(0.0f, 0.1f)(rng);
        // Every eleventh frame stops game time while real time goes on.
        tweens.update(frame % 11 == 0 ? 0.0f : dt, dt);
        chaos.checkEndedHandlesStayEnded();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
    gAlive.fill(true);
    // Kill callbacks may create more; a few rounds drain them.
    for (int i = 0; i < 10 && tweens.stats().liveTweens + tweens.stats().liveSequences > 0; ++i) {
        tweens.killAll();
    }
    EXPECT_EQ(tweens.stats().liveTweens, 0u);
    EXPECT_EQ(tweens.stats().liveSequences, 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TweenChaosTest,
                         ::testing::Values(1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u));

} // namespace
} // namespace engine::tween
