/*
 * Runs the remote-config component against the analytics service, with the service's queue and
 * remote configuration kept as files in a temporary directory. A test starts the service with or
 * without remote JSON, adds a holder and calls Initialize, in either order, and may then rewrite
 * the file and reload. The results are read from four places: the static fields of
 * RemoteTestHolder, its list of reaction calls, the events exported from the service queue, and
 * the captured log. The service and those fields are static state shared by the whole test binary,
 * so the fixture resets them on both sides of a test.
 */
#include "CorvaneTools/remote-config/EasyRemoteConfig.h"

#include "engine/core/SceneManager.h"
#include "engine/support/EngineFixture.h"
#include "services/analytics/AnalyticsService.h"
#include "tests/CorvaneTools/remote-config/RemoteTestHolder.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <optional>
#include <sstream>

namespace CorvaneTools::EasyRemoteConfigs {
namespace {

using engine::log::ScopedLogCapture;
using engine::log::Severity;
using services::analytics::AnalyticsService;
using test::RemoteTestHolder;
using Texts = std::vector<std::string>;

class EasyRemoteConfigTest : public engine::testing::EngineFixture {
protected:
    // Shuts the service down and resets the fields first as well as last, so a test does not
    // depend on what ran earlier in the same process. The types have to be registered before a
    // holder can collect its marked fields.
    EasyRemoteConfigTest() {
        AnalyticsService::shutdown();
        RemoteTestHolder::registerTypes();
        RemoteTestHolder::reset();
    }
    // This body runs before dir_ is destroyed, so the service stops while the directory with its
    // queue file still exists.
    ~EasyRemoteConfigTest() override {
        AnalyticsService::shutdown();
        RemoteTestHolder::reset();
    }

    std::filesystem::path remoteFile() const { return dir_.path() / "remote.json"; }

    // Starts the analytics service; with `remoteJson` its remote configuration is ready.
    void startService(std::optional<std::string> remoteJson) {
        services::analytics::AnalyticsSettings settings;
        settings.queueFile = dir_.path() / "queue.sqlite";
        settings.remoteConfigFile = remoteFile();
        // Without JSON the path is still configured but no file is written there. A test can
        // create the file later through changeRemote, which turns "no configuration" into a first
        // update.
        if (remoteJson) {
            services::analytics::test::writeFile(remoteFile(), *remoteJson);
        }
        AnalyticsService::configure(settings);
        // A failed ASSERT returns from this helper only, not from the calling test, so the test's
        // later checks would still run and fail too.
        ASSERT_TRUE(AnalyticsService::initialize("game", "secret"));
    }
    static void changeRemote(const std::string& json, const std::filesystem::path& file) {
        services::analytics::test::writeFile(file, json);
        // The reload delivers the new values before it returns, which is why callers check fields
        // and reactions straight afterwards without running a frame.
        ASSERT_TRUE(AnalyticsService::reloadRemoteConfigs());
    }

    // No frame runs here, so the holder has not started yet. A test can still set its options or
    // call Initialize by hand.
    EasyRemoteConfig& addHolder() {
        return engine::core::SceneObject::create("Remote").addComponent<EasyRemoteConfig>();
    }

    // Design events this module sent, oldest first.
    static Texts sentEvents() {
        std::ostringstream out;
        AnalyticsService::exportQueue(out);
        Texts ids;
        for (const auto& line : services::analytics::test::parseLines(out.str())) {
            // Queue entries without an event_id yield an empty string, which fails the prefix test
            // below. Calling rfind with position 0 matches at the very start only, so it acts as
            // "starts with".
            const std::string id = line.at("event").value("event_id", std::string());
            if (id.rfind("EasyRemoteConfig:", 0) == 0) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    static Texts moduleLines(const ScopedLogCapture& log) {
        Texts lines;
        // Reads Info messages only. The warning about a text that does not fit its field has the
        // same prefix but another severity, so it stays out of these lists.
        for (const std::string& message : log.messages(Severity::Info)) {
            if (message.rfind("[EasyRemoteConfig]", 0) == 0) {
                lines.push_back(message);
            }
        }
        return lines;
    }

    services::analytics::test::TempDir dir_;
};

TEST_F(EasyRemoteConfigTest, CollectsEveryMarkedFieldAndReaction) {
    EasyRemoteConfig& holder = addHolder();
    startService(std::nullopt);
    RemoteTestHolder::Lives = 9; // the value at collection time is the default
    holder.RegisterRemoteConfigsAttributes();

    // Entries come in a fixed order, and the key "Mode" appears twice because two fields carry it;
    // they are not merged. Unmarked is absent. Values are held as text, so false becomes "False"
    // and 1.5f becomes "1.5".
    const struct {
        const char* key;
        const char* description;
        const char* type;
        const char* value;
    } expected[] = {
        {"Mode", "", "String", "A"},
        {"Speed", "climb speed", "Float", "1.5"},
        {"Lives", "lives per level", "Int", "9"},
        {"Hard", "", "Bool", "False"},
        {"Mode", "copy", "String", "A"},
        {"Precise", "", "Double", "0.25"},
    };
    // A fatal check, because the loop below indexes the list up to the expected count of 6.
    ASSERT_EQ(holder.remoteConfigs.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const RemoteConfig& config = holder.remoteConfigs[i];
        EXPECT_EQ(config.Key(), expected[i].key) << i;
        EXPECT_EQ(config.Description(), expected[i].description) << i;
        EXPECT_EQ(config.Type(), expected[i].type) << i;
        EXPECT_EQ(config.Value(), expected[i].value) << i;
    }
    ASSERT_EQ(holder.onRemoteConfigsUpdateds.size(), 2u);
    // Collecting runs no reaction, so calling the second one by hand leaves "after" as the sole
    // entry.
    holder.onRemoteConfigsUpdateds[1]();
    EXPECT_EQ(RemoteTestHolder::seen, Texts{"after"});

    holder.RegisterRemoteConfigsAttributes(); // collecting again starts from empty lists
    EXPECT_EQ(holder.remoteConfigs.size(), std::size(expected));
    EXPECT_EQ(holder.onRemoteConfigsUpdateds.size(), 2u);
}

TEST_F(EasyRemoteConfigTest, FetchWritesValuesRunsReactionsAndReportsEachValue) {
    // Each value tests a different path: "1,234.5e-1" is 1234.5 times 0.1, so 123.45; "many"
    // cannot become an int; Precise is left out, so its default is used.
    startService(R"({"configs": {"Mode": "B", "Speed": "1,234.5e-1", "Lives": "many",
                                 "Hard": "True"},
                     "abTest": {"id": "fall_mode", "variant": "hard"}})");
    EasyRemoteConfig& holder = addHolder();
    ScopedLogCapture log;
    // The service already has its configuration, so the whole fetch completes inside this call and
    // no frame is needed.
    holder.Initialize();

    EXPECT_EQ(RemoteTestHolder::Mode, "B");
    EXPECT_EQ(RemoteTestHolder::ModeCopy, "B") << "both fields under one key get its value";
    EXPECT_EQ(RemoteTestHolder::Speed, 123.45f);
    EXPECT_EQ(RemoteTestHolder::Lives, 3) << "an unparsable text keeps the old value";
    EXPECT_TRUE(RemoteTestHolder::Hard);
    EXPECT_EQ(RemoteTestHolder::Precise, 0.25);
    // The reactions ran once, in order, after every value had arrived.
    EXPECT_EQ(RemoteTestHolder::seen, (Texts{"B/123.45/3/true/B", "after"}));
    EXPECT_TRUE(holder.isRemoteConfigFetched);

    // Events carry the raw text, not the parsed field: Lives reports "many" although the field
    // stays 3. They follow collection order, with "Mode" sent once per field and the A/B test
    // last.
    EXPECT_EQ(sentEvents(), (Texts{"EasyRemoteConfig:RemoteConfigs:Mode:B",
                                   "EasyRemoteConfig:RemoteConfigs:Speed:1,234.5e-1",
                                   "EasyRemoteConfig:RemoteConfigs:Lives:many",
                                   "EasyRemoteConfig:RemoteConfigs:Hard:True",
                                   "EasyRemoteConfig:RemoteConfigs:Mode:B",
                                   "EasyRemoteConfig:RemoteConfigs:Precise:0.25",
                                   "EasyRemoteConfig:ABTesting:fall_mode:hard"}));
    EXPECT_EQ(moduleLines(log),
              (Texts{"[EasyRemoteConfig] Initialize on AnalyticsService with 6 "
                     "remote configs",
                     "[EasyRemoteConfig] Remote configs fetched", "[EasyRemoteConfig] Mode -> B",
                     "[EasyRemoteConfig] Speed -> 1,234.5e-1", "[EasyRemoteConfig] Lives -> many",
                     "[EasyRemoteConfig] Hard -> True", "[EasyRemoteConfig] Mode -> B",
                     "[EasyRemoteConfig] Precise -> 0.25"}));
}

TEST_F(EasyRemoteConfigTest, AFetchWithoutOverridesWritesTheDefaultsBack) {
    // An empty object still counts as a ready configuration, so the fetch completes, unlike a
    // start with no file at all.
    startService("{}");
    RemoteTestHolder::Mode = "A";
    addHolder().Initialize();
    EXPECT_EQ(RemoteTestHolder::Mode, "A");
    EXPECT_EQ(RemoteTestHolder::seen.front().substr(0, 2), "A/");
    const Texts events = sentEvents();
    // Six values plus one A/B test event. That last event is sent even when no test is configured,
    // with its id and variant empty.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events.front(), "EasyRemoteConfig:RemoteConfigs:Mode:A");
    EXPECT_EQ(events.back(), "EasyRemoteConfig:ABTesting::");
}

TEST_F(EasyRemoteConfigTest, WithoutARemoteConfigurationTheDefaultsStayAndNoReactionRuns) {
    startService(std::nullopt);
    EasyRemoteConfig& holder = addHolder();
    int fetched = 0;
    holder.WhenRemoteConfigFetched([&] { ++fetched; });
    holder.Initialize();
    // Passing frames must not complete the fetch by themselves; only an update from the service
    // does.
    frames(3);
    EXPECT_FALSE(holder.isRemoteConfigFetched);
    EXPECT_TRUE(RemoteTestHolder::seen.empty());
    EXPECT_EQ(RemoteTestHolder::Mode, "A");
    EXPECT_TRUE(sentEvents().empty());
    EXPECT_EQ(fetched, 0);

    // The first update of the service completes the fetch.
    changeRemote(R"({"configs": {"Mode": "B"}})", remoteFile());
    EXPECT_TRUE(holder.isRemoteConfigFetched);
    EXPECT_EQ(RemoteTestHolder::Mode, "B");
    EXPECT_EQ(fetched, 1);
}

TEST_F(EasyRemoteConfigTest, LaterUpdatesFetchAgainAndRerunTheReactions) {
    startService(R"({"configs": {"Mode": "B"}})");
    EasyRemoteConfig& holder = addHolder();
    int before = 0;
    holder.WhenRemoteConfigFetched([&] { ++before; });
    holder.Initialize();
    holder.Initialize(); // a second start does not double the subscription
    // Each Initialize finds a ready configuration and fetches at once, so two calls give two
    // notifications. Whether the subscription was doubled shows below, where a single reload
    // raises the count from 2 to 3 and not to 4.
    EXPECT_EQ(before, 2);
    int after = 0;
    holder.WhenRemoteConfigFetched([&] { ++after; });
    EXPECT_EQ(after, 1) << "runs at once after a completed fetch";

    // The two earlier fetches each left entries, which would hide how often the reload runs the
    // reactions.
    RemoteTestHolder::seen.clear();
    changeRemote(R"({"configs": {"Mode": "C"}})", remoteFile());
    EXPECT_EQ(RemoteTestHolder::Mode, "C");
    // The first entry joins Mode, Speed, Lives, Hard and ModeCopy. Both Mode fields become "C",
    // and the keys missing from the new JSON show their defaults.
    EXPECT_EQ(RemoteTestHolder::seen, (Texts{"C/1.5/3/false/C", "after"}));
    EXPECT_EQ(before, 3) << "listeners added before the first fetch hear every fetch";
    EXPECT_EQ(after, 1) << "one added after it was only called at once";
}

TEST_F(EasyRemoteConfigTest, AHolderStartedBeforeTheServiceWaitsForItsUpdate) {
    EasyRemoteConfig& holder = addHolder();
    holder.Initialize();
    EXPECT_FALSE(holder.isRemoteConfigFetched);
    // No second Initialize follows. The holder subscribed while the service was down, and starting
    // the service with a ready file completes its fetch.
    startService(R"({"configs": {"Speed": "3"}})");
    EXPECT_TRUE(holder.isRemoteConfigFetched);
    EXPECT_EQ(RemoteTestHolder::Speed, 3.0f);
}

TEST_F(EasyRemoteConfigTest, DebugModeTakesTheEditorValuesAndSendsNothing) {
    // The remote values differ from both the defaults and the debug entries, so any use of them
    // would show in the fields.
    startService(R"({"configs": {"Speed": "7", "Mode": "B"}})");
    EasyRemoteConfig& holder = addHolder();
    holder.forceDebug = true;
    RemoteConfig speed, unknown, secondSpeed;
    speed.key = "Speed";
    speed.value = "2.5";
    unknown.key = "NoSuchKey";
    unknown.value = "x";
    secondSpeed.key = "Speed";
    secondSpeed.value = "9";
    // The unknown key comes first to show that an entry matching no field is passed over and does
    // not end the search. For "Speed" the search stops at 2.5 and never reaches 9.
    holder.debugRemoteConfigs = {unknown, speed, secondSpeed};
    ScopedLogCapture log;
    holder.Initialize();

    EXPECT_EQ(RemoteTestHolder::Speed, 2.5f) << "the first entry with the key wins";
    EXPECT_EQ(RemoteTestHolder::Mode, "A") << "no debug entry: the remote value is not used";
    EXPECT_TRUE(holder.isRemoteConfigFetched);
    EXPECT_EQ(RemoteTestHolder::seen, (Texts{"A/2.5/3/false/A", "after"}));
    EXPECT_TRUE(sentEvents().empty());
    const Texts lines = moduleLines(log);
    ASSERT_GE(lines.size(), 3u);
    // The 6 counts the marked fields, not the three debug entries.
    EXPECT_EQ(lines[0], "[EasyRemoteConfig] Initialize on DEBUG with 6 remote configs");
    EXPECT_EQ(lines[1], "[EasyRemoteConfig] Remote configs fetched");
    EXPECT_EQ(lines[3], "[EasyRemoteConfig] Speed -> 2.5");

    // Debug mode does not listen to the service either.
    RemoteTestHolder::seen.clear();
    changeRemote(R"({"configs": {"Speed": "8"}})", remoteFile());
    EXPECT_TRUE(RemoteTestHolder::seen.empty());
}

TEST_F(EasyRemoteConfigTest, InitializeAtStartRunsBeforeTheFirstFrame) {
    startService(R"({"configs": {"Mode": "B"}})");
    EasyRemoteConfig& eager = addHolder();
    // Set after the component is added but before any frame, which is early enough for its start
    // step to see it.
    eager.initializeAtStart = true;
    frames(1);
    EXPECT_TRUE(eager.isRemoteConfigFetched);

    EasyRemoteConfig::Instance(); // the registered one is `eager`
    // A Ref rather than a plain reference, because this component is about to be destroyed and a
    // Ref then tests as false.
    const engine::object::Ref<EasyRemoteConfig> idle(
        engine::core::SceneObject::create("Idle").addComponent<EasyRemoteConfig>());
    frames(1);
    EXPECT_FALSE(idle) << "a second holder removes itself";
}

TEST_F(EasyRemoteConfigTest, InstanceCreatesOnePersistentHolder) {
    // With no holder in the world, Instance builds one on an object named after the full class
    // name. It goes into the persistent scene, so loading another scene does not remove it.
    EasyRemoteConfig* first = EasyRemoteConfig::Instance().get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sceneObject().name(), "CorvaneTools.EasyRemoteConfigs.EasyRemoteConfig");
    EXPECT_EQ(first->sceneObject().scene(), &world().scenes().persistentScene());
    EXPECT_EQ(EasyRemoteConfig::Instance(), first);

    engine::core::SceneObject::create("Another").addComponent<EasyRemoteConfig>();
    // The extra holder removes itself once a frame has run, leaving the first as the only one
    // found.
    frames(1);
    EXPECT_EQ(EasyRemoteConfig::Instance(), first);
    EXPECT_EQ(world().findAll<EasyRemoteConfig>().size(), 1u);

    // The frame below carries out the destruction. Instance must then notice that its registered
    // holder is gone and supply a live one, so first is not used from here on.
    world().destroy(first->sceneObject());
    frames(1);
    const engine::object::Ref<EasyRemoteConfig> next = EasyRemoteConfig::Instance();
    EXPECT_TRUE(next);
}

TEST_F(EasyRemoteConfigTest, ADestroyedHolderNoLongerListens) {
    startService(R"({"configs": {"Mode": "B"}})");
    EasyRemoteConfig& holder = addHolder();
    holder.Initialize();
    world().destroy(holder.sceneObject());
    frames(1);
    // Drops the entries of the first fetch, so anything found later could only come from a
    // subscription that outlived its holder. Mode likewise keeps "B" from that fetch.
    RemoteTestHolder::seen.clear();
    changeRemote(R"({"configs": {"Mode": "C"}})", remoteFile());
    EXPECT_TRUE(RemoteTestHolder::seen.empty());
    EXPECT_EQ(RemoteTestHolder::Mode, "B");
}

} // namespace
} // namespace CorvaneTools::EasyRemoteConfigs
