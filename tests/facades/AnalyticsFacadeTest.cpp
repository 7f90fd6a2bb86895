/*
 * Checks the analytics facade from the calls a game makes down to the events that land in the
 * queue. The fixture starts the analytics service on a queue file in a fresh folder, and a test
 * then calls the facade and compares the exported queue, in order, with the names and values it
 * expects. Play time comes from a hand-moved wall clock, so durations are exact and no test waits.
 * The service, the level objects and the start-up hooks are reached through static calls, so they
 * are reset around the tests that use them.
 */
#include "engine/core/StartupHooks.h"
#include "engine/reflect/Reflect.h"
#include "engine/support/EngineFixture.h"
#include "engine/time/ManualWallClock.h"
#include "facades/AdsAnalyticsStartup.h"
#include "facades/AdsAnalyticsTypes.h"
#include "facades/Analytics.h"
#include "facades/AnalyticsLabels.h"
#include "facades/Analyticss/AnalyticsTime.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace corvane_ads_analytics_tests {
namespace {

using CorvaneTools::PomelManager::Analytics;
using CorvaneTools::PomelManager::AnalyticsLabels;
using CorvaneTools::PomelManager::LevelEvent;
using CorvaneTools::PomelManager::Analyticss::AnalyticsTime;
using services::analytics::AnalyticsService;

// One queued analytics event as the facade's tests compare it.
struct Sent {
    std::string id;
    std::optional<double> value;
    // Compares the optional value as well, so an event without a value differs from one whose
    // value is 0. The doubles must match exactly, which holds here because the tests use amounts
    // such as 0.5 that binary floating point stores exactly.
    bool operator==(const Sent&) const = default;
};

// GoogleTest prints mismatched lists through this operator; an event without a value shows as its
// name alone.
std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    out << sent.id;
    if (sent.value) {
        out << " = " << *sent.value;
    }
    return out;
}

// A running engine with a still-standing wall clock, the analytics service queueing into a
// fresh folder, and no level objects yet.
class AnalyticsFacadeTest : public engine::testing::EngineFixture {
protected:
    // The service is shut down first so that nothing running from an earlier test keeps its old
    // queue, and it gets its settings before it is initialised. The level objects are static too,
    // and a leftover one would bring its first id and world into this test.
    AnalyticsFacadeTest() : useClock_(clock_) {
        AnalyticsService::shutdown();
        services::analytics::AnalyticsSettings settings;
        settings.queueFile = dir_.path() / "analytics-queue.sqlite";
        AnalyticsService::configure(settings);
        AnalyticsService::initialize("test-game-key", "test-secret-key");
        Analytics::levelEvents.clear();
        CorvaneTools::registerAdsAnalyticsTypes();
    }
    ~AnalyticsFacadeTest() override {
        AnalyticsService::shutdown();
        Analytics::levelEvents.clear();
    }

    // Each call makes another scene object, so a test that calls this repeatedly has several
    // play-time clocks alive at once.
    AnalyticsTime& addClock() {
        return world().createSceneObject("clock", &scene()).addComponent<AnalyticsTime>();
    }
    // Frames of `frameSeconds` of wall-clock time each.
    void play(int count, double frameSeconds) {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the frame runs, so that frame already sees the elapsed time.
            clock_.advanceSeconds(frameSeconds);
            frames(1);
        }
    }

    // Exports the whole queue as text and reads one event per line, keeping the queue's order.
    // Only the name and the optional value are kept; other fields play no part in the comparison.
    static std::vector<Sent> sent() {
        std::ostringstream out;
        AnalyticsService::exportQueue(out);
        std::vector<Sent> events;
        for (const auto& line : services::analytics::test::parseLines(out.str())) {
            const auto& event = line.at("event");
            Sent s{event.at("event_id").get<std::string>(), std::nullopt};
            if (event.contains("value")) {
                s.value = event.at("value").get<double>();
            }
            events.push_back(s);
        }
        return events;
    }

    // Must stay above useClock_, which is built from it: members are constructed in declaration
    // order and destroyed in reverse.
    engine::time::ManualWallClock clock_;
    engine::time::ScopedWallClock useClock_;
    services::analytics::test::TempDir dir_;
};

TEST(AnalyticsLabelsTest, FourDigitNumbers) {
    const struct {
        // Four digits is a minimum width: 12345 is not cut, and the minus sign comes on top of the
        // digits, so -5 gives "-0005".
        long long number;
        const char* text;
    } cases[] = {{0, "0000"}, {7, "0007"}, {12, "0012"}, {12345, "12345"}, {-5, "-0005"}};
    for (const auto& c : cases) {
        EXPECT_EQ(AnalyticsLabels::FourDigits(c.number), c.text);
    }
}

TEST_F(AnalyticsFacadeTest, LevelObjectsAreKeptByIndexWithTheirFirstId) {
    LevelEvent& first = Analytics::GetLevel(5, "intro");
    // The index alone selects the object, so this second id is ignored and "intro" stays.
    LevelEvent& again = Analytics::GetLevel(5, "other");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.index, "Level_0005");
    EXPECT_EQ(first.id, "LvlId_intro");
    EXPECT_TRUE(first.hasId);
    EXPECT_FALSE(Analytics::GetLevel(6).hasId);
    EXPECT_EQ(&first.GetStep(3), &first.GetStep(3));
    EXPECT_EQ(first.GetStep(3).levelEvent, &first);
}

TEST_F(AnalyticsFacadeTest, LevelEventNames) {
    LevelEvent& level = Analytics::GetLevel(5);
    // Sent before SetWorld, so these names end at the level; the same call after it adds
    // ":World_0002".
    level.Money(10, 250);
    level.SetWorld(2);
    level.Money(10, 250);
    level.Score(42);
    level.Progression(50);
    // Performance values become the last part of the name, as 3, 0.5 or hard, and the event itself
    // carries no value.
    level.PlayerPerformance("jumps", 3);
    level.PlayerPerformance("ratio", 0.5f);
    level.PlayerPerformance("mode", "hard");
    level.IncrementalUpgrade("Speed", 4);
    level.IncrementalOfflineReward(12);
    // Custom events, Reset and Skip leave the world out of their names even though one is set by
    // now.
    level.CustomEvent("Boss");
    level.CustomEvent("Boss", 2);
    level.Reset();
    level.Skip();
    Analytics::CustomEvent("Plain");
    Analytics::CustomEvent("Plain", 1.5f);
    EXPECT_EQ(sent(), (std::vector<Sent>{
                          {"ClaimableMoney:Level_0005", 10},
                          {"TotalMoney:Level_0005", 250},
                          {"ClaimableMoney:Level_0005:World_0002", 10},
                          {"TotalMoney:Level_0005:World_0002", 250},
                          {"Score:Level_0005:World_0002", 42},
                          {"Progression:Level_0005:World_0002", 50},
                          {"PlayerPerformance:Level_0005:World_0002:jumps:3", std::nullopt},
                          {"PlayerPerformance:Level_0005:World_0002:ratio:0.5", std::nullopt},
                          {"PlayerPerformance:Level_0005:World_0002:mode:hard", std::nullopt},
                          {"SpeedLvl:Level_0005:World_0002:4", std::nullopt},
                          {"OfflineReward:Level_0005:World_0002", 12},
                          {"Level_0005:Boss", std::nullopt},
                          {"Level_0005:Boss", 2},
                          {"Reset:Level_0005", std::nullopt},
                          {"Skip:Level_0005", std::nullopt},
                          {"Plain", std::nullopt},
                          {"Plain", 1.5},
                      }));
}

TEST_F(AnalyticsFacadeTest, ProgressionWithPlayTime) {
    addClock();
    // Lets the play-time clock run its start step, so the frames that follow are measured from
    // here.
    frames(1);
    // With an id given, start and completion are each sent twice, once under the index and once
    // under the id, while the time is sent under the index only.
    LevelEvent& level = Analytics::GetLevel(5, "intro");
    level.ProgressionStart();
    play(10, 0.5); // 5 s
    auto& step = level.GetStep(3);
    step.ProgressionStart();
    play(4, 0.5); // 2 s
    step.ProgressionFailed();
    step.CustomEvent("Jump");
    // The level's time includes that of its step: 10 frames of 0.5 s plus 4 more give 7 s, while
    // the step reports only its own 2 s.
    level.ProgressionComplete();
    EXPECT_EQ(sent(), (std::vector<Sent>{
                          {"Start:Level_0005", std::nullopt},
                          {"Start:LvlId_intro", std::nullopt},
                          {"Start:Level_0005:Part_0003", std::nullopt},
                          {"Fail:Level_0005:Part_0003", std::nullopt},
                          {"Time:Level_0005:Part_0003", 2.0},
                          {"Level_0005:Part_0003:Jump", std::nullopt},
                          {"Complete:Level_0005", std::nullopt},
                          {"Complete:LvlId_intro", std::nullopt},
                          {"Time:Level_0005", 7.0},
                      }));
}

// A frame adds at most one second of play time and never a negative amount: 0.25 s counts in full,
// 30 s counts as 1 and -3600 s as 0.
TEST_F(AnalyticsFacadeTest, PlayTimeIgnoresSuspensionsAndClockJumps) {
    const struct {
        const char* name;
        double jumpSeconds; // wall-clock change during one frame
        float added;        // play time that frame adds
    } cases[] = {
        {"ordinary frame", 0.25, 0.25f},
        {"30 s suspension", 30.0, 1.0f},
        {"clock set back an hour", -3600.0, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clocks from earlier cases stay in the scene, which is what lets the check below show
        // that the static reading follows the newest one.
        AnalyticsTime& time = addClock();
        frames(1); // start step: the clock reads now
        play(4, 0.5);
        ASSERT_FLOAT_EQ(time.sessionPlaytime, 2.0f);
        play(1, c.jumpSeconds);
        EXPECT_FLOAT_EQ(time.sessionPlaytime, 2.0f + c.added);
        EXPECT_EQ(AnalyticsTime::SessionPlaytime(), time.sessionPlaytime)
            << "the newest instance is the one read";
        // The raw change is kept unclamped: -3600 s stays in timeSpan although it adds no play
        // time.
        EXPECT_EQ(time.timeSpan, std::chrono::duration_cast<engine::time::WallClock::Duration>(
                                     std::chrono::duration<double>(c.jumpSeconds)));
    }
}

TEST_F(AnalyticsFacadeTest, TheStartUpCreatesThePlayTimeClock) {
    // Cleared first so that only the hook installed here runs, and again afterwards so that it
    // does not stay for later tests.
    engine::core::StartupHooks::clear();
    CorvaneTools::installAdsAnalyticsStartup();
    engine::core::StartupHooks::runPending();
    engine::core::StartupHooks::clear();
    const engine::object::Ref<AnalyticsTime> time = AnalyticsTime::Instance();
    ASSERT_TRUE(time);
    EXPECT_EQ(time->sceneObject().name(), "CorvaneTools.PomelManager.Analyticss.AnalyticsTime");
    EXPECT_TRUE(time->sceneObject().isKeptAcrossLoads());
    EXPECT_EQ(time->executionOrder(), -1100);
}

} // namespace
} // namespace corvane_ads_analytics_tests
