/*
 * Launches the kit on temporary folders and checks what start-up stores in the preferences and
 * queues in the services. Two launches on one folder show that the install is reported once while
 * the session count goes on, because preferences and queues are kept in that folder. Further
 * launches cover a kit without configuration and a start-up that runs twice in one process. The
 * first test also gathers the configured keys and searches the captured log for them.
 */
#include "engine/log/LogCapture.h"
#include "publisher-kit/Internal/Analytics/AnalyticsManager.h"
#include "publisher-kit/Internal/Analytics/AttributionManager.h"
#include "publisher-kit/Internal/Configuration/GameInfos.h"
#include "publisher-kit/Internal/CorvaneInternal.h"
#include "services/analytics/AnalyticsPump.h"
#include "tests/publisher-kit/Analytics/KitLaunch.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace kit_analytics_test {
namespace {

using engine::prefs::Prefs;
using services::social::SocialService;

// Names in queue order, oldest first. An event without a name makes at() throw, which fails the
// test.
std::vector<std::string> attributionNames() {
    std::vector<std::string> names;
    for (const auto& event : KitLaunch::attributionEvents()) {
        names.push_back(event.at("name"));
    }
    return names;
}

// Every key and identifier of the kit's configuration, both platforms.
std::vector<std::string> configuredSecrets() {
    std::vector<std::string> values;
    // Null when no configuration is loaded; the list is then empty, and the caller has to check
    // for that or its search would pass without testing anything.
    const auto* infos = Corvane::Internal::CorvaneInternal::ConfigurationObject();
    if (infos == nullptr) {
        return values;
    }
    // Taken by pointer, so neither configuration is copied; only the strings pushed below are,
    // which lets the result outlive the launch.
    for (const auto* c : {&infos->IosConfiguration, &infos->AndroidConfiguration}) {
        for (const std::string* value :
             {&c->SocialAppId, &c->AnalyticsSecretKey, &c->AnalyticsGameKey, &c->MediationAppId,
              &c->AdNetworkAppId, &c->AttributionToken, &c->RewardedVideoId, &c->InterstitialId,
              &c->BannerId, &c->AttributionApiKey, &c->AttributionAppId}) {
            // An empty string is found in every message at position 0, so an unset field would
            // make the log check fail each time.
            if (!value->empty()) {
                values.push_back(*value);
            }
        }
    }
    return values;
}

TEST(InstallAndSessionReportsTest, InstallGoesOutOnceAndSessionsCountAcrossLaunches) {
    climb::test::TempDir data("kit-launches");
    // Opened before the first launch so that the start-up messages of both runs are captured.
    engine::log::ScopedLogCapture log;
    std::vector<std::string> secrets;
    {
        // The inner scope ends this run: the destructor shuts the services down before the next
        // launch opens the same folder.
        KitLaunch first(data.path());
        // Read while this launch is alive, since its teardown resets the kit's internal state.
        secrets = configuredSecrets();
        ASSERT_FALSE(secrets.empty()) << "the repository's configuration asset is loaded";
        EXPECT_EQ(Prefs::getInt("AppInstalledEventFired"), 1);
        // The default of 1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(Prefs::getInt("FirstLaunch", 1), 0);
        EXPECT_EQ(Prefs::getInt("SessionCount"), 1);
        EXPECT_FALSE(SocialService::isInitialized()) << "its answer comes from the frame loop";
        first.frames(1);
        EXPECT_TRUE(SocialService::isInitialized());
        EXPECT_EQ(SocialService::activationCount(), 1u);
        EXPECT_FALSE(services::attribution::AttributionService::isStopped());
    }
    {
        KitLaunch second(data.path());
        second.frames(1);
        EXPECT_EQ(Prefs::getInt("SessionCount"), 2);
        // The first two entries come from the first launch and are still queued. The second launch
        // adds only AppLaunch=2.0, with no second FirstAppLaunch.
        EXPECT_EQ(KitLaunch::analyticsEvents(),
                  (std::vector<std::string>{"FirstAppLaunch", "AppLaunch=1.0", "AppLaunch=2.0"}));
        // One install, then one session for each of the two launches.
        EXPECT_EQ(attributionNames(), (std::vector<std::string>{"af_app_install2", "af_app_session",
                                                                "af_app_session"}));
        const auto events = KitLaunch::attributionEvents();
        EXPECT_EQ(events[0]["values"], nlohmann::json({{"af_install", ""}}));
        EXPECT_EQ(events[1]["values"], nlohmann::json({{"af_session", ""}}));
        EXPECT_EQ(SocialService::activationCount(), 1u) << "a new process, counted afresh";
    }
    for (const auto& entry : log.entries()) {
        for (const std::string& secret : secrets) {
            EXPECT_EQ(entry.message.find(secret), std::string::npos)
                << "a configured key or identifier in the log: " << entry.message;
        }
    }
}

TEST(InstallAndSessionReportsTest, WithoutTheKitsConfiguration) {
    climb::test::TempDir data("kit-unconfigured");
    climb::test::TempDir emptyAssets("kit-no-assets");
    engine::log::ScopedLogCapture log;
    // The empty folder takes the place of the repository's assets, so the kit finds no
    // configuration to load.
    KitLaunch launch(data.path(), emptyAssets.path());
    launch.frames(1);
    // The attribution service runs keyless: it keeps the reports but does not start.
    EXPECT_TRUE(services::attribution::AttributionService::isStopped());
    EXPECT_EQ(attributionNames(), (std::vector<std::string>{"af_app_install2", "af_app_session"}));
    // The analytics service refuses to start without keys, so the first launch stays
    // unreported instead of being marked as reported.
    EXPECT_FALSE(services::analytics::AnalyticsService::isInitialized());
    EXPECT_EQ(Prefs::getInt("FirstLaunch", 1), 1);
    // The session is counted even though the analytics service did not start.
    EXPECT_EQ(Prefs::getInt("SessionCount"), 1);
    // No application id: the social service fails, and the kit says so.
    EXPECT_FALSE(SocialService::isInitialized());
    EXPECT_TRUE(log.contains(engine::log::Severity::Warning,
                             "[AnalyticsManager] Failed to initialize the social SDK"));
}

TEST(InstallAndSessionReportsTest, TheKitsObjectsPersistAndAreMadeOnce) {
    climb::test::TempDir data("kit-objects");
    KitLaunch launch(data.path());
    // The launch has already run the start-up hooks once. Clearing and installing them again makes
    // runPending() do the whole set-up a second time in the same world.
    engine::core::StartupHooks::clear();
    Corvane::installPublisherKitStartup();
    engine::core::StartupHooks::runPending(); // a second set-up finds the kit's object
    auto& world = launch.engine().world();
    const auto attribution = world.findAll<Corvane::Internal::Analytics::AttributionManager>();
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]->sceneObject().name(),
              Corvane::Internal::Analytics::AttributionManager::kObjectName);
    EXPECT_TRUE(attribution[0]->sceneObject().isKeptAcrossLoads());
    const auto pumps = world.findAll<services::analytics::AnalyticsPump>();
    ASSERT_EQ(pumps.size(), 1u);
    EXPECT_TRUE(pumps[0]->sceneObject().isKeptAcrossLoads());
    EXPECT_EQ(Prefs::getInt("SessionCount"), 1) << "one session report per run";
    // Still the two adapters of a single set-up; the repeated one adds none.
    EXPECT_EQ(Corvane::Internal::CorvaneInternal::Analytics()->Adapters().size(), 2u);
}

} // namespace
} // namespace kit_analytics_test
