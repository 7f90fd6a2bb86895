/*
 * Follows level reports from the public analytics object and its Level objects down to the event
 * ids queued by the analytics service. The fixture launches a kit and remembers how many events
 * the launch itself queued, so that sent() returns only what a test caused. Time moves in 0.25 s
 * frames, which makes the measured level times exact. Other tests cover the label format, the
 * attribution adapter's log lines and a separate analytics adapter before and after its
 * Initialize().
 */
#include "engine/log/LogCapture.h"
#include "engine/time/Time.h"
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"
#include "publisher-kit/Internal/Analytics/AnalyticsServiceManager.h"
#include "publisher-kit/PomelSDK/Analytics/AnalyticsManager.h"
#include "publisher-kit/PomelSDK/Analytics/Level.h"
#include "publisher-kit/PomelSDK/CorvaneSDK.h"
#include "tests/publisher-kit/Analytics/KitLaunch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kit_analytics_test {
namespace {

using Corvane::PomelSDK::CorvaneSDK;
using Corvane::PomelSDK::Analytics::ILevel;
using Corvane::PomelSDK::Analytics::Level;

// A launched kit whose install and session reports are out of the way.
class LevelReportsTest : public ::testing::Test {
protected:
    // The count is taken in the body, after launch_ has finished its start-up and queued its own
    // events.
    LevelReportsTest() : launch_(data_.path()) { skipped_ = KitLaunch::analyticsEvents().size(); }

    // Analytics events queued since the launch.
    std::vector<std::string> sent() const {
        // The queue is exported afresh on each call, so the result grows with every report. The
        // offset holds because the tests only add to the queue.
        std::vector<std::string> all = KitLaunch::analyticsEvents();
        return {all.begin() + static_cast<std::ptrdiff_t>(skipped_), all.end()};
    }
    ILevel& level(int number) { return CorvaneSDK::Analytics()->GetLevel(number); }

    // Must stay declared before launch_: members are built in this order, and launch_ takes its
    // path. On teardown the launch then closes before the folder object goes.
    climb::test::TempDir data_{"kit-levels"};
    KitLaunch launch_;
    std::size_t skipped_ = 0;
};

TEST(LevelLabelTest, NumbersArePaddedToFourDigitsNamesKept) {
    // Only text made up entirely of digits is padded: "3" gains three zeros and "12345" is already
    // longer than four. "-3" and "12a" contain another character and are kept as they are.
    const struct {
        const char* levelNumber;
        const char* label;
    } cases[] = {{"3", "Level_0003"},    {"12", "Level_0012"},           {"12345", "Level_12345"},
                 {"0003", "Level_0003"}, {"Tutorial", "Level_Tutorial"}, {"-3", "Level_-3"},
                 {"12a", "Level_12a"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Level::FormatLevelNumber(c.levelNumber), c.label) << c.levelNumber;
    }
}

TEST_F(LevelReportsTest, OneObjectPerLevelNumberOrName) {
    ILevel& three = level(3);
    EXPECT_EQ(&three, &level(3));
    // The number 3 and the text "3" lead to the same entry, while "0003" gets its own although
    // both have the label Level_0003.
    EXPECT_EQ(&three, &CorvaneSDK::Analytics()->GetLevel(std::string("3")));
    EXPECT_NE(&three, &CorvaneSDK::Analytics()->GetLevel(std::string("0003")))
        << "registered by the text it was asked with";
    EXPECT_EQ(
        static_cast<Level&>(CorvaneSDK::Analytics()->GetLevel("Tutorial")).FormattedLevelNumber(),
        "Level_Tutorial");
    // The entries are "3", "0003" and "Tutorial". The registry is static, and KitLaunch empties it
    // through ForgetLevels(), so levels of earlier tests are not counted.
    EXPECT_EQ(Corvane::PomelSDK::Analytics::AnalyticsManager::_analyticsLevels.size(), 3u);
}

TEST_F(LevelReportsTest, ProgressionReportsWithTheTimeEvent) {
    launch_.frames(40); // 0.25 s frames: unscaled time 10.0
    ASSERT_DOUBLE_EQ(engine::time::Time::unscaledTime(), 10.0);
    level(3).ProgressionStart();
    // 62 frames of 0.25 s add 15.5 s to the 10.0 at the start, which is the value expected in the
    // time event.
    launch_.frames(62); // 25.5
    level(3).ProgressionComplete().Score(12);
    level(4).ProgressionStart();
    level(4).ProgressionFailed();
    // Completing sends score=0 because Score(12) runs only afterwards and goes out as an event of
    // its own under the bare label. Level 4 starts and fails within one frame, so its time is 0.0.
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "Start:Level_0003",
                          "Complete:Level_0003 score=0",
                          "Time:Level_0003=15.5",
                          "Level_0003=12.0",
                          "Start:Level_0004",
                          "Fail:Level_0004 score=0",
                          "Time:Level_0004=0.0",
                      }));
}

TEST_F(LevelReportsTest, LevelScopedEvents) {
    // Each call returns the level, so the events are queued in the order of the chain. EarnMoney
    // gives two events, 10 as claimable and 250 as total, and Reset sends the bare label with 0.0.
    level(7).Progression(50).EarnMoney(10, 250).Reset().Skip().CustomEvent("Boss").CustomEvent(
        "Boss", 2.5f);
    // Called on the manager and not on a level, so the name goes out as given, without the
    // "Level_" prefix.
    CorvaneSDK::Analytics()->LevelStarted("Bonus");
    CorvaneSDK::Analytics()->CustomEvent("Plain");
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          "Progression:Level_0007=50.0",
                          "ClaimableMoney:Level_0007=10.0",
                          "TotalMoney:Level_0007=250.0",
                          "Level_0007=0.0",
                          "Skip:Level_0007=0.0",
                          "Level_0007:Boss",
                          "Level_0007:Boss=2.5",
                          "Start:Bonus",
                          "Plain",
                      }));
}

TEST_F(LevelReportsTest, PostTimeWithoutAStartMeasuresFromZero) {
    // 6 frames of 0.25 s give the 1.5 expected below.
    launch_.frames(6);
    level(9).PostTime();
    EXPECT_EQ(sent(), std::vector<std::string>{"Time:Level_0009=1.5"});
}

TEST_F(LevelReportsTest, AttributionLeavesLevelReportsOutAndSaysSo) {
    const std::size_t before = KitLaunch::attributionEvents().size();
    // Opened after the launch, so the list below holds only lines caused by the level calls.
    engine::log::ScopedLogCapture log;
    level(3).ProgressionStart().ProgressionComplete().CustomEvent("x");
    EXPECT_EQ(KitLaunch::attributionEvents().size(), before);
    // Three calls give four lines, because completing a level also sends its time as a custom
    // event.
    EXPECT_EQ(log.messages(engine::log::Severity::Info),
              (std::vector<std::string>{
                  "[AttributionManager] LevelStarted is not used by the attribution service",
                  "[AttributionManager] LevelPassed is not used by the attribution service",
                  "[AttributionManager] CustomEvent is not used by the attribution service",
                  "[AttributionManager] CustomEvent is not used by the attribution service",
              }));
}

TEST(AnalyticsServiceManagerTest, LevelReportsWaitForInitialisationAdReportsDoNot) {
    climb::test::TempDir data("kit-service-adapter");
    KitLaunch launch(data.path()); // the service itself is up
    const std::size_t before = KitLaunch::analyticsEvents().size();
    // A separate object, not the adapter the launch registered, so it starts out uninitialised
    // while the service is already running.
    Corvane::Internal::Analytics::AnalyticsServiceManager adapter;
    adapter.LevelStarted("Level_0001");
    adapter.CustomEvent("x", 1);
    adapter.InterstitialShowed("0.01", "unit", "FR", "net");
    adapter.RewardVideoValidated("", "", "", "");
    adapter.BannerLoaded("", "", "", "");
    // The two reports made before this are dropped and not kept for later: after it only
    // LevelFailed joins the three ad events.
    adapter.Initialize();
    adapter.LevelFailed("Level_0001", 4);
    const auto all = KitLaunch::analyticsEvents();
    EXPECT_EQ(
        std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
        (std::vector<std::string>{"ad:Show:Interstitial", "ad:Show:RewardedVideo", "ad:Show:Banner",
                                  "Fail:Level_0001 score=4"}));
}

} // namespace
} // namespace kit_analytics_test
