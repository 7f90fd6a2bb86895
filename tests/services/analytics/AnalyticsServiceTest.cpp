/*
 * Checks the public behaviour of the analytics service: what gets queued, when initialisation is
 * refused, how long a session and a queue last, and how a remote configuration file is loaded. A
 * typical test starts the service through the fixture, calls the static functions and then reads
 * the result from the export, from a second queue connection or from captured log lines. A capture
 * sees only what is logged while it is open, so where it is opened decides which messages a test
 * counts. Loops over cases shut the service down first, because settings and state are shared.
 */
#include "engine/device/Application.h"
#include "engine/prefs/SqliteDatabase.h"
#include "services/queue/EventQueue.h"
#include "tests/services/analytics/AnalyticsServiceFixture.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace services::analytics {
namespace {

using queue::EventQueue;
using queue::QueuedEvent;

using engine::log::ScopedLogCapture;
using engine::log::Severity;
using test::parseLines;

class AnalyticsServiceTest : public test::AnalyticsServiceFixture {};

// Counts matching lines of every severity, so a message repeated at another level than Warning
// would also be noticed.
std::size_t linesContaining(const ScopedLogCapture& log, std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(log.entries().begin(), log.entries().end(),
                      [&](const auto& e) { return e.message.find(text) != std::string::npos; }));
}

// Four progression events, three design events and one ad event make the eight rows expected
// below, in the order of the calls.
TEST_F(AnalyticsServiceTest, EveryEventIsCommittedBeforeItsCallReturns) {
    ASSERT_TRUE(start());
    AnalyticsService::addProgressionEvent(ProgressionStatus::Start, "Level_0001");
    AnalyticsService::addProgressionEvent(ProgressionStatus::Complete, "Level_0001", 0);
    AnalyticsService::addProgressionEvent(ProgressionStatus::Start, "Level_0005", "Part_0003");
    AnalyticsService::addProgressionEvent(ProgressionStatus::Fail, "Level_0005", "Part_0003", 7);
    AnalyticsService::addDesignEvent("FirstAppLaunch");
    AnalyticsService::addDesignEvent("AppLaunch", 2);
    AnalyticsService::addDesignEvent(
        "custom_rung_sequence", 0.0,
        {{"rungs", std::int64_t{4}}, {"end_status", std::string("Success")}});
    AnalyticsService::addAdEvent(AdAction::Show, AdType::Banner, "default", "default");
    EXPECT_EQ(AnalyticsService::queuedEventCount(), 8u);

    // A second connection sees them: they are committed, not buffered.
    EventQueue other(queueFile());
    const auto rows = other.oldest(100);
    ASSERT_EQ(rows.size(), 8u);
    for (const QueuedEvent& row : rows) {
        EXPECT_EQ(row.sessionId, AnalyticsService::sessionId());
        // A Unix time in milliseconds passes this bound from September 2020 on; a count in
        // seconds, near 1.7 billion, would fall far short of it.
        EXPECT_GT(row.timeMs, 1'600'000'000'000);
    }
    std::ostringstream out;
    EXPECT_EQ(AnalyticsService::exportQueue(out), 8u);
    // The last id is empty because the ad event has none; the entry still has to be there to show
    // its place in the order.
    EXPECT_EQ(queuedEventIds(), (std::vector<std::string>{
                                    "Start:Level_0001", "Complete:Level_0001",
                                    "Start:Level_0005:Part_0003", "Fail:Level_0005:Part_0003",
                                    "FirstAppLaunch", "AppLaunch", "custom_rung_sequence", ""}));
    const auto lines = parseLines(exported());
    // Indexes count from zero in call order: 3 is the failed Level_0005 with score 7, 5 is
    // AppLaunch, 6 the event with custom fields and 7 the ad.
    EXPECT_EQ(lines[3]["event"]["score"], 7);
    EXPECT_EQ(lines[5]["event"]["value"], 2.0);
    EXPECT_EQ(lines[6]["event"]["custom_fields"]["end_status"], "Success");
    EXPECT_EQ(lines[7]["event"]["ad_type"], "Banner");
}

// Both early events raise the dropped count, but only one of them logs, so a caller that runs too
// soon cannot flood the log.
TEST_F(AnalyticsServiceTest, EventsBeforeInitialisationAreDroppedWithOneWarning) {
    ScopedLogCapture log;
    EXPECT_FALSE(AnalyticsService::initializeRequested());
    AnalyticsService::addDesignEvent("early");
    AnalyticsService::addDesignEvent("early", 1);
    EXPECT_EQ(AnalyticsService::droppedEventCount(), 2u);
    EXPECT_EQ(log.count(Severity::Warning), 1u);

    ASSERT_TRUE(start());
    EXPECT_TRUE(AnalyticsService::initializeRequested());
    AnalyticsService::addDesignEvent("late");
    // Only the late event is present: starting the service does not bring back what was dropped
    // earlier.
    EXPECT_EQ(queuedEventIds(), std::vector<std::string>{"late"});
}

TEST_F(AnalyticsServiceTest, EventsWithoutANameAreIgnored) {
    ASSERT_TRUE(start());
    // Opened after start(), so the two warnings counted below come from the two nameless events
    // alone. Unlike events sent too early, each of these gets its own warning.
    ScopedLogCapture log;
    AnalyticsService::addDesignEvent("");
    AnalyticsService::addProgressionEvent(ProgressionStatus::Start, "");
    EXPECT_EQ(AnalyticsService::queuedEventCount(), 0u);
    EXPECT_EQ(log.count(Severity::Warning), 2u);
}

// A refused attempt leaves the service down yet sets initializeRequested(), which lets a caller
// tell "was refused" from "was not tried". The message names just the keys that are absent.
TEST_F(AnalyticsServiceTest, MissingKeysRefuseInitialisationButCountAsAsked) {
    const struct {
        const char* gameKey;
        const char* secretKey;
        const char* message;
    } cases[] = {
        {"", kSecretKey,
         "[Analytics] Not initialised: the game key is missing from the configuration"},
        {kGameKey, "",
         "[Analytics] Not initialised: the secret key is missing from the configuration"},
        {"", "",
         "[Analytics] Not initialised: the game key and the secret key are missing from the "
         "configuration"},
    };
    for (const auto& c : cases) {
        AnalyticsService::shutdown();
        AnalyticsService::configure(baseSettings());
        ScopedLogCapture log;
        // The row with both keys empty takes the overload without arguments, and baseSettings()
        // supplies no keys either. The other rows pass one real key and one empty one.
        EXPECT_FALSE(c.gameKey[0] == '\0' && c.secretKey[0] == '\0'
                         ? AnalyticsService::initialize()
                         : AnalyticsService::initialize(c.gameKey, c.secretKey));
        EXPECT_FALSE(AnalyticsService::isInitialized());
        EXPECT_TRUE(AnalyticsService::initializeRequested());
        // Comparing the whole list also proves that exactly one error was logged.
        EXPECT_EQ(log.messages(Severity::Error), std::vector<std::string>{c.message});
    }
}

TEST_F(AnalyticsServiceTest, InitialisingTwiceKeepsTheSession) {
    ASSERT_TRUE(start());
    const std::string session = AnalyticsService::sessionId();
    EXPECT_EQ(session.size(), 32u);
    // std::isxdigit needs a value that fits an unsigned char, hence the parameter type; a negative
    // char would be undefined behaviour.
    EXPECT_TRUE(std::all_of(session.begin(), session.end(),
                            [](unsigned char c) { return std::isxdigit(c); }));
    // While the service is up, a further call answers true whatever keys it is given and leaves
    // the session id alone. Only a shutdown followed by a new start yields another id.
    EXPECT_TRUE(AnalyticsService::initialize("other", "other"));
    EXPECT_TRUE(AnalyticsService::initialize()) << "keyless callers find it up";
    EXPECT_EQ(AnalyticsService::sessionId(), session);

    AnalyticsService::shutdown();
    ASSERT_TRUE(start());
    EXPECT_NE(AnalyticsService::sessionId(), session);
}

TEST_F(AnalyticsServiceTest, QueueOutlivesTheRunAndExportsWithoutInitialising) {
    ASSERT_TRUE(start());
    AnalyticsService::addDesignEvent("kept");
    AnalyticsService::shutdown();

    // After the shutdown only the settings are given again, with no initialisation: the exports
    // below need nothing but the path of the queue file.
    AnalyticsService::configure(baseSettings());
    EXPECT_EQ(queuedEventIds(), std::vector<std::string>{"kept"});
    const auto file = dir_.path() / "export.jsonl";
    EXPECT_TRUE(AnalyticsService::exportQueueToFile(file));
    EXPECT_EQ(parseLines(test::readFile(file)).size(), 1u);

    ASSERT_TRUE(start());
    // The count is still one, so neither the two exports nor the restart removed or doubled the
    // event.
    EXPECT_EQ(AnalyticsService::queuedEventCount(), 1u);
}

TEST_F(AnalyticsServiceTest, DefaultQueueLivesInThePersistentDataFolder) {
    // The data path has to be set before initialising, since the default settings name no queue
    // file and the location is then taken from it.
    engine::device::Application::setPersistentDataPath(dir_.path() / "data");
    AnalyticsService::configure({});
    ASSERT_TRUE(AnalyticsService::initialize(kGameKey, kSecretKey));
    AnalyticsService::addDesignEvent("x");
    AnalyticsService::shutdown();
    // The path is process-wide state, so it is put back once the service no longer uses it.
    engine::device::Application::reset();
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "data" / "analytics-queue.sqlite"));
}

// --- remote configuration -------------------------------------------------------------------

TEST_F(AnalyticsServiceTest, RemoteConfigurationFromTheFile) {
    // Each row gives the file content and its outcome. An empty object is a usable configuration
    // without values, whereas a single value of the wrong kind, such as the array under Mode,
    // makes the whole file unusable.
    const struct {
        const char* name;
        std::optional<std::string> content; // nothing: the file does not exist
        bool ready;
        const char* problemLine; // the one line logged about an unusable file
    } cases[] = {
        {"valid", R"({"configs":{"Mode":"B"},"abTest":{"id":"exp","variant":"v1"}})", true,
         nullptr},
        {"empty object", "{}", true, nullptr},
        {"missing", std::nullopt, false,
         "(file not found); remote configuration stays unavailable"},
        {"not JSON", "{configs: B}", false,
         "(not valid JSON); remote configuration stays unavailable"},
        {"wrong shape", R"({"configs":{"Mode":[1]}})", false,
         "(the value of \"Mode\" is not a text, number or boolean); remote configuration stays "
         "unavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsService::shutdown();
        // Clears the file written by the previous row; otherwise "missing" would find the one left
        // by "empty object". Removing a file that does not exist is no error here.
        std::filesystem::remove(remoteFile());
        if (c.content) {
            test::writeFile(remoteFile(), *c.content);
        }
        int updates = 0;
        // Registered before start(), because the first load happens during initialisation and its
        // update would otherwise go unseen.
        AnalyticsService::onRemoteConfigsUpdated([&] { ++updates; });
        AnalyticsSettings settings = baseSettings();
        settings.remoteConfigFile = remoteFile();
        ScopedLogCapture log;
        // An unusable remote file must not stop the service: start() succeeds in every row.
        ASSERT_TRUE(start(settings));

        EXPECT_EQ(AnalyticsService::isRemoteConfigsReady(), c.ready);
        EXPECT_EQ(updates, c.ready ? 1 : 0);
        if (c.problemLine) {
            // One line at any severity, and the comparison after it shows that this line is also
            // the only warning.
            ASSERT_EQ(linesContaining(log, "Remote configuration"), 1u);
            EXPECT_EQ(log.messages(Severity::Warning),
                      std::vector<std::string>{"[Analytics] Remote configuration " +
                                               remoteFile().string() + " is not usable " +
                                               c.problemLine});
        } else {
            EXPECT_EQ(log.count(Severity::Warning), 0u);
        }
        if (!c.ready) {
            // Without a configuration the caller's own default comes back, and both test ids are
            // empty.
            EXPECT_EQ(AnalyticsService::getRemoteConfigsValueAsString("Mode", "A"), "A");
            EXPECT_EQ(AnalyticsService::getABTestingId(), "");
            EXPECT_EQ(AnalyticsService::getABTestingVariantId(), "");
        }
    }
}

TEST_F(AnalyticsServiceTest, RemoteValuesAndAbIds) {
    test::writeFile(remoteFile(), R"({"configs":{"Mode":"B","Speed":"1,234.5"},
                                      "abTest":{"id":"fall_mode","variant":"hard"}})");
    AnalyticsSettings settings = baseSettings();
    settings.remoteConfigFile = remoteFile();
    ASSERT_TRUE(start(settings));
    ASSERT_TRUE(AnalyticsService::isRemoteConfigsReady());
    EXPECT_EQ(AnalyticsService::getRemoteConfigsValueAsString("Mode", "A"), "B");
    // The text comes back exactly as written, with its thousands comma; nothing turns it into a
    // number on the way.
    EXPECT_EQ(AnalyticsService::getRemoteConfigsValueAsString("Speed", "1"), "1,234.5");
    EXPECT_EQ(AnalyticsService::getRemoteConfigsValueAsString("Unknown", "fallback"), "fallback");
    EXPECT_EQ(AnalyticsService::getABTestingId(), "fall_mode");
    EXPECT_EQ(AnalyticsService::getABTestingVariantId(), "hard");
}

// The values seen follow the file: B at the start, C after the first reload, nothing for the
// broken file. D is loaded after the listener is gone, so the list stays at two entries.
TEST_F(AnalyticsServiceTest, ReloadRaisesTheUpdateAgainAndAFailedReloadKeepsTheValues) {
    test::writeFile(remoteFile(), R"({"configs":{"Mode":"B"}})");
    AnalyticsSettings settings = baseSettings();
    settings.remoteConfigFile = remoteFile();
    std::vector<std::string> seen;
    const auto id = AnalyticsService::onRemoteConfigsUpdated(
        [&] { seen.push_back(AnalyticsService::getRemoteConfigsValueAsString("Mode", "?")); });
    ASSERT_TRUE(start(settings));

    test::writeFile(remoteFile(), R"({"configs":{"Mode":"C"}})");
    EXPECT_TRUE(AnalyticsService::reloadRemoteConfigs());
    test::writeFile(remoteFile(), "broken");
    {
        // The inner block limits the capture to the failed reload, so its single warning is not
        // mixed with others.
        ScopedLogCapture log;
        EXPECT_FALSE(AnalyticsService::reloadRemoteConfigs());
        EXPECT_EQ(log.count(Severity::Warning), 1u);
    }
    EXPECT_TRUE(AnalyticsService::isRemoteConfigsReady());
    // The broken file replaced neither the ready state nor the last good value.
    EXPECT_EQ(AnalyticsService::getRemoteConfigsValueAsString("Mode", "?"), "C");
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C"}));

    EXPECT_TRUE(AnalyticsService::removeRemoteConfigsListener(id));
    test::writeFile(remoteFile(), R"({"configs":{"Mode":"D"}})");
    EXPECT_TRUE(AnalyticsService::reloadRemoteConfigs());
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
} // namespace services::analytics
