/*
 * Checks that tween storage reserved up front is enough for a heavy, repeated load, and what
 * happens when it is exceeded or was not reserved. The manager's statistics are read before and
 * after the work, and a handler collects its warnings. A growth count that stays at 0 over many
 * rounds shows that ended tweens and sequences give their slots back.
 */
#include "TweenTestSupport.h"

#include <array>

namespace engine::tween::testing {
namespace {

using math::Vector3;

// One round of game-like work: 200 tweens (plain, vector, delayed calls and sequence children),
// 20 sequences, chained tweens created by callbacks, kills and completions on the way.
struct Workload {
    // Keeps a reference only, so the manager must outlive the workload. The callbacks capture
    // this, so the workload must not move or die while its tweens live.
    explicit Workload(TweenManager& manager) : tweens(manager) {}

    void runRound() {
        for (int i = 0; i < 100; ++i) {
            // Durations run from 0.3 to 1.29 s, so completions are spread over many updates.
            auto builder =
                tweens
                    .to<float>([this, i] { return values[i]; },
                               [this, i](float v) { values[i] = v; }, 1.0f, 0.3f + 0.01f * i)
                    .ease(static_cast<Ease>(i % kEaseCount))
                    .target(static_cast<TargetId>(1 + i % 5))
                    .onComplete([this] { ++completions; });
            // The first ten start a follow-up tween from their completion, which creates tweens
            // while the manager is in the middle of an update. By then, at 0.3 s or later, the 0.2
            // s sequences have ended and made room.
            if (i < 10) {
                builder.onComplete([this, i] {
                    ++completions;
                    tweens.to<float>([this, i] { return values[i]; },
                                     [this, i](float v) { values[i] = v; }, 0.0f, 0.2f);
                });
            }
            handles[i] = builder;
        }
        for (int i = 0; i < 50; ++i) {
            tweens
                .to<Vector3>([this, i] { return positions[i]; },
                             [this, i](const Vector3& v) { positions[i] = v; },
                             Vector3{1.0f, 2.0f, 3.0f}, 0.5f)
                .loops(2, LoopType::Yoyo);
        }
        for (int i = 0; i < 10; ++i) {
            tweens.delayedCall(0.05f * i, [this] { ++completions; });
        }
        for (int i = 0; i < 20; ++i) {
            // Two children in each of 20 sequences make 40 tweens; with 100 plain ones, 50 vectors
            // and 10 delayed calls that is exactly the reserved 200.
            tweens.sequence()
                .append(tweens.to<float>([this, i] { return extra[i]; },
                                         [this, i](float v) { extra[i] = v; }, 1.0f, 0.2f))
                .appendCallback([this] { ++completions; })
                .join(tweens.to<float>([this, i] { return extra[i]; },
                                       [this, i](float v) { extra[i] = v; }, 0.0f, 0.2f))
                .onComplete([this] { ++completions; });
        }
        // A first step gets everything under way, so the kills below hit tweens in mid-flight.
        tweens.update(0.1f, 0.1f);
        for (int i = 20; i < 40; ++i) {
            tweens.kill(handles[i], i % 2 == 0);
        }
        // Target 3 belongs to the tweens with i % 5 == 2.
        tweens.killTarget(3);
        // With the first step this makes 1.3 s, just past the longest duration of 1.29 s. Fewer
        // steps would leave tweens alive into the next round.
        for (int i = 0; i < 12; ++i) {
            tweens.update(0.1f, 0.1f);
        }
    }

    TweenManager& tweens;
    std::array<float, 100> values{};
    std::array<Vector3, 50> positions{};
    std::array<float, 20> extra{};
    std::array<TweenHandle, 100> handles{};
    int completions = 0;
};

TEST(TweenCapacityTest, WorkWithinTheReservedCapacityNeverGrowsStorage) {
    TweenManager tweens;
    std::vector<std::string> warnings;
    tweens.setWarningHandler([&](std::string_view m) { warnings.emplace_back(m); });
    tweens.setCapacity(200, 125);
    const TweenStats reserved = tweens.stats();
    EXPECT_GE(reserved.tweenCapacity, 200u);
    EXPECT_GE(reserved.sequenceCapacity, 125u);
    EXPECT_GE(reserved.activeListCapacity, 325u);
    // Reserving doesn't itself count as growth, so later values can be compared with 0.
    EXPECT_EQ(reserved.growthEvents, 0u);

    Workload work(tweens);
    for (int round = 0; round < 30; ++round) {
        work.runRound();
        // Stops at once on a leftover, which would take capacity from later rounds and blur the
        // result.
        ASSERT_EQ(tweens.stats().liveTweens, 0u) << "round " << round;
        ASSERT_EQ(tweens.stats().liveSequences, 0u);
    }
    const TweenStats after = tweens.stats();
    EXPECT_EQ(after.growthEvents, 0u);
    EXPECT_EQ(after.tweenCapacity, reserved.tweenCapacity);
    EXPECT_EQ(after.sequenceCapacity, reserved.sequenceCapacity);
    EXPECT_EQ(after.activeListCapacity, reserved.activeListCapacity);
    EXPECT_TRUE(warnings.empty());
    // Of the 100 plain tweens, 10 are killed outright and 16 more go with target 3. The other 74,
    // plus 10 delayed calls and 40 sequence callbacks, give at least 124 a round.
    EXPECT_GT(work.completions, 30 * 100);
}

TEST(TweenCapacityTest, GoingPastTheCapacityGrowsAndWarns) {
    TweenManager tweens;
    std::vector<std::string> warnings;
    tweens.setWarningHandler([&](std::string_view m) { warnings.emplace_back(m); });
    tweens.setCapacity(10, 1);
    // Read back because the manager may reserve more than the 10 asked for.
    const std::size_t reserved = tweens.stats().tweenCapacity;
    // Sized once and not changed afterwards, since the tweens hold references to its elements.
    std::vector<float> values(reserved + 50, 0.0f);
    for (float& v : values) {
        tweens.to<float>([&v] { return v; }, [&v](float n) { v = n; }, 1.0f, 1.0f);
    }
    tweens.sequence();
    // The second sequence exceeds the single one requested.
    tweens.sequence();
    EXPECT_GT(tweens.stats().growthEvents, 0u);
    EXPECT_GT(tweens.stats().tweenCapacity, reserved);
    EXPECT_FALSE(warnings.empty());
    for (int i = 0; i < 10; ++i) {
        tweens.update(0.1f, 0.1f);
    }
    for (float v : values) {
        // Tweens made before the storage grew must reach their target just like those made after.
        ASSERT_EQ(v, 1.0f);
    }
}

TEST(TweenCapacityTest, WithoutReservedCapacityStorageGrowsQuietly) {
    TweenManager tweens;
    std::vector<std::string> warnings;
    tweens.setWarningHandler([&](std::string_view m) { warnings.emplace_back(m); });
    tweens.delayedCall(1.0f, [] {});
    EXPECT_EQ(tweens.stats().liveTweens, 1u);
    // Growth is still counted, but without a requested capacity there is no limit to warn about.
    EXPECT_GT(tweens.stats().growthEvents, 0u);
    EXPECT_TRUE(warnings.empty());
}

} // namespace
} // namespace engine::tween::testing
