/*
 * Drives the attribution service through its static calls, from configure and initialize to start,
 * send, pump, stop and shutdown. Events go to a queue file and are read back through the export,
 * while the outcome of start() waits for pump() to carry it to the receiver. The service's state
 * is shared by the whole process, so the fixture shuts it down before and after each test.
 */
#include "services/attribution/AttributionService.h"

#include "engine/log/LogCapture.h"
#include "services/attribution/AttributionReceiver.h"
#include "services/queue/EventQueue.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace services::attribution {
namespace {

using analytics::test::parseLines;
using analytics::test::TempDir;
using engine::log::ScopedLogCapture;
using engine::log::Severity;

// Turns each callback into one tagged string, so a test can compare what was delivered, and how
// often, with a plain list.
class RecordingReceiver : public AttributionReceiver {
public:
    void onInstallAttribution(const EventValues& attribution) override {
        // at() throws when install_type is absent, so a missing value fails the test instead of
        // being recorded as empty.
        heard.push_back("install:" + attribution.at("install_type"));
    }
    void onAttributionFailed(std::string_view reason) override {
        heard.push_back("failed:" + std::string(reason));
    }
    std::vector<std::string> heard;
};

class AttributionServiceTest : public ::testing::Test {
protected:
    static constexpr const char* kApiKey = "ak-7d3c2b1a0f9e8d7c-do-not-leak";
    static constexpr const char* kAppId = "id-4455667788";

    AttributionServiceTest() { AttributionService::shutdown(); }
    // This body runs before receiver_ and dir_ are destroyed, so the service is shut down while
    // the receiver and the queue's folder still exist.
    ~AttributionServiceTest() override { AttributionService::shutdown(); }

    // Calling this again after shutdown() plays a new run of the program on the same queue file,
    // because dir_ lives as long as the test.
    void initialize(const char* key) {
        AttributionService::configure({dir_.path() / "attribution-queue.sqlite"});
        AttributionService::initialize(key, &receiver_);
    }
    static std::string exported() {
        std::ostringstream out;
        AttributionService::exportQueue(out);
        return out.str();
    }

    TempDir dir_;
    RecordingReceiver receiver_;
};

TEST_F(AttributionServiceTest, EventsAreCommittedBeforeTheCallReturnsAndSurviveARestart) {
    initialize(kApiKey);
    AttributionService::start();
    AttributionService::sendEvent("af_app_session", {{"af_session", ""}});
    AttributionService::sendEvent("af_ads_watched",
                                  {{"af_placement", "INTERSTITIAL"}, {"af_revenue", "0.012"}});
    // A second connection sees both: committed, not buffered.
    EXPECT_EQ(queue::EventQueue(dir_.path() / "attribution-queue.sqlite").count(), 2u);

    AttributionService::shutdown(); // the process ends
    initialize(kApiKey);
    AttributionService::sendEvent("af_app_session", {{"af_session", ""}});

    const auto lines = parseLines(exported());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"]["name"], "af_app_session");
    EXPECT_EQ(lines[0]["event"]["values"], nlohmann::json({{"af_session", ""}}));
    EXPECT_EQ(lines[1]["event"]["values"]["af_placement"], "INTERSTITIAL");
    EXPECT_EQ(lines[1]["event"]["values"]["af_revenue"], "0.012");
    EXPECT_LT(lines[1]["seq"], lines[2]["seq"]);
    EXPECT_NE(lines[1]["session_id"], lines[2]["session_id"]) << "a new run, a new session";
}

TEST_F(AttributionServiceTest, StartAnswersAtTheNextPump) {
    // An empty key leaves the service stopped after start(), yet the receiver still gets an
    // answer, in the form of a failure.
    const struct {
        const char* key;
        bool stopped;
        const char* heard;
    } cases[] = {
        {kApiKey, false, "install:organic"},
        {"", true, "failed:no API key is configured"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heard);
        // Each case needs a fresh service and an empty list, or the answer of the previous case
        // would be counted again.
        AttributionService::shutdown();
        receiver_.heard.clear();
        ScopedLogCapture log;
        initialize(c.key);
        AttributionService::start();
        EXPECT_EQ(AttributionService::isStopped(), c.stopped);
        EXPECT_TRUE(receiver_.heard.empty()) << "nothing is delivered inside start()";
        AttributionService::pump();
        EXPECT_EQ(receiver_.heard, std::vector<std::string>{c.heard});
        AttributionService::pump();
        EXPECT_EQ(receiver_.heard.size(), 1u) << "answered once";
    }
}

TEST_F(AttributionServiceTest, StartBeforeInitialisationStaysStopped) {
    ScopedLogCapture log;
    AttributionService::start();
    EXPECT_TRUE(AttributionService::isStopped());
    // Comparing the whole list also shows that no other error was logged.
    EXPECT_EQ(
        log.messages(Severity::Error),
        std::vector<std::string>{"[Attribution] Not started: the service is not initialised"});
}

TEST_F(AttributionServiceTest, IgnoredAndDroppedEvents) {
    ScopedLogCapture log;
    // Nothing is initialised yet, so there is no queue to take this event and it is counted as
    // dropped.
    AttributionService::sendEvent("early", {});
    EXPECT_EQ(AttributionService::droppedEventCount(), 1u);

    initialize(kApiKey);
    AttributionService::sendEvent("", {{"a", "b"}});
    // Initialised but not yet started is enough for an event to be stored; it turns up first in
    // the export.
    AttributionService::sendEvent("before_start", {});
    AttributionService::start();
    AttributionService::stop();
    EXPECT_TRUE(AttributionService::isStopped());
    // After an explicit stop() events are left out of the queue silently: the two sends add
    // nothing to the warning count below.
    AttributionService::sendEvent("while_stopped", {});
    AttributionService::sendEvent("while_stopped", {});
    AttributionService::start();
    AttributionService::sendEvent("restarted", {});

    std::vector<std::string> names;
    for (const auto& line : parseLines(exported())) {
        names.push_back(line["event"]["name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"before_start", "restarted"}));
    EXPECT_EQ(log.count(Severity::Warning), 2u) << "one for the early event, one nameless";
}

TEST_F(AttributionServiceTest, RemovedReceiverHearsNothing) {
    initialize(kApiKey);
    AttributionService::start();
    // The answer to start() is already pending here. Removal must still keep it from the receiver,
    // which its owner may destroy next.
    AttributionService::removeReceiver(&receiver_);
    AttributionService::pump();
    EXPECT_TRUE(receiver_.heard.empty());
}

TEST_F(AttributionServiceTest, KeyAndAppIdReachNeitherTheLogNorTheExport) {
    ScopedLogCapture log;
    initialize(kApiKey);
    AttributionService::setAppId(kAppId);
    EXPECT_TRUE(AttributionService::hasAppId());
    AttributionService::start();
    AttributionService::pump();
    AttributionService::sendEvent("af_app_install2", {{"af_install", ""}});
    AttributionService::stop();
    // The second half adds the messages of a stop, a shutdown and a start refused for lack of a
    // key, so the search below covers failure paths too.
    AttributionService::shutdown();
    initialize("");
    AttributionService::start();
    // Without any captured entry the loop would pass having checked nothing.
    ASSERT_FALSE(log.entries().empty());
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.message.find(kApiKey), std::string::npos) << entry.message;
        EXPECT_EQ(entry.message.find(kAppId), std::string::npos) << entry.message;
    }
    const std::string all = exported();
    EXPECT_EQ(all.find(kApiKey), std::string::npos);
    EXPECT_EQ(all.find(kAppId), std::string::npos);
}

} // namespace
} // namespace services::attribution
