/*
 * Runs the service against a real HTTP server on the loopback interface and checks how queued
 * events are sent, acknowledged, retried and removed. Each test scripts the server's answers,
 * starts the service with its URL, records events and then calls pump() until a condition holds.
 * The results are read from three sides: the requests the server received, the remaining queue and
 * the upload counters. The rule behind most of the checks is that an event leaves the queue only
 * when an answer accepts or rejects it by its sequence number.
 */
#include "services/analytics/CollectorProtocol.h"
#include "services/analytics/HmacSha256.h"
#include "services/queue/EventQueue.h"
#include "tests/services/analytics/AnalyticsServiceFixture.h"
#include "tests/services/analytics/LoopbackCollector.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <set>

namespace services::analytics {
namespace {

using queue::EventQueue;
using queue::QueuedEvent;

using engine::log::ScopedLogCapture;
using test::LoopbackCollector;
using Reply = LoopbackCollector::Reply;
using Seqs = std::vector<std::int64_t>;

class CollectorDeliveryTest : public test::AnalyticsServiceFixture {
protected:
    // The default batch size of 100 lets all events of a test fit one request; a smaller one is
    // passed where splitting is the subject.
    AnalyticsSettings collectorSettings(const LoopbackCollector& collector,
                                        std::size_t batchSize = 100) const {
        AnalyticsSettings settings = baseSettings();
        settings.collectorUrl = collector.url();
        settings.batchSize = batchSize;
        // With zero waits, neither the flush interval nor the backoff delays a send, so tests
        // depend on pump() calls and not on the clock.
        settings.flushInterval = std::chrono::milliseconds(0);
        settings.retryFirst = std::chrono::milliseconds(0);
        settings.retryMax = std::chrono::milliseconds(0);
        settings.requestTimeoutMs = 10000;
        return settings;
    }
    // `from` continues the numbering: logEvents(2, 4) records event:4 and event:5.
    static void logEvents(int count, int from = 0) {
        for (int i = from; i < from + count; ++i) {
            AnalyticsService::addDesignEvent(fmt::format("event:{}", i), i);
        }
    }
    // Returns false if the condition has not held after the time limit of stepUntil, so callers
    // assert on it before reading results.
    static bool pumpUntil(const std::function<bool()>& done) {
        return test::stepUntil([] { AnalyticsService::pump(); }, done);
    }
    // Keeps the order found in the body, which lets the tests check the order of sending as well
    // as the content.
    static Seqs seqsOf(const LoopbackCollector::Request& request) {
        Seqs seqs;
        const nlohmann::json batch = nlohmann::json::parse(request.body);
        for (const auto& event : batch.at("events")) {
            seqs.push_back(event.at("seq").get<std::int64_t>());
        }
        return seqs;
    }
};

TEST_F(CollectorDeliveryTest, DeliversSignedBatchesAndEmptiesTheQueue) {
    LoopbackCollector collector;
    // Seven events with a batch size of 3 go out as 3, 3 and 1; the last batch is sent although it
    // is not full.
    ASSERT_TRUE(start(collectorSettings(collector, 3)));
    logEvents(7);
    ASSERT_TRUE(pumpUntil([] { return AnalyticsService::queuedEventCount() == 0; }));

    const auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(seqsOf(requests[0]), (Seqs{1, 2, 3}));
    EXPECT_EQ(seqsOf(requests[1]), (Seqs{4, 5, 6}));
    EXPECT_EQ(seqsOf(requests[2]), (Seqs{7}));
    const HmacSha256 verifier(kSecretKey);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/collect");
        EXPECT_EQ(request.headers.at("content-type"), "application/json");
        // The signature is recomputed over the exact bytes received, so it would differ if the
        // body were changed or serialised again after signing. Header names are in lower case
        // because the collector stores them that way.
        EXPECT_EQ(request.headers.at("x-analytics-signature"), verifier.signHex(request.body));
        const auto batch = nlohmann::json::parse(request.body);
        EXPECT_EQ(batch.at("game_key"), kGameKey);
        EXPECT_EQ(batch.at("events").at(0).at("session_id"), AnalyticsService::sessionId());
        // The secret key serves to sign and must not travel itself, neither in a header nor in the
        // body.
        for (const auto& [name, value] : request.headers) {
            EXPECT_EQ(value.find(kSecretKey), std::string::npos) << name;
        }
        EXPECT_EQ(request.body.find(kSecretKey), std::string::npos);
    }
    const UploadStats stats = AnalyticsService::uploadStats();
    EXPECT_EQ(stats.batchesSent, 3u);
    EXPECT_EQ(stats.batchesAcknowledged, 3u);
    EXPECT_EQ(stats.eventsDelivered, 7u);
    EXPECT_EQ(stats.failedSends, 0u);
}

TEST_F(CollectorDeliveryTest, NothingIsDeletedBeforeTheAcknowledgementArrives) {
    LoopbackCollector collector({{Reply::Hold}});
    ASSERT_TRUE(start(collectorSettings(collector)));
    logEvents(4);
    // The collector records a request before it holds the answer, so a count of one means the
    // batch is out and still unanswered.
    ASSERT_TRUE(pumpUntil([&] { return collector.requestCount() == 1; }));
    // These calls run while the answer is outstanding. They must neither remove rows nor send the
    // batch again, which the final count of two requests confirms.
    for (int i = 0; i < 20; ++i) {
        AnalyticsService::pump();
    }
    EXPECT_EQ(AnalyticsService::queuedEventCount(), 4u);
    EXPECT_EQ(EventQueue(queueFile()).count(), 4u) << "still on disk";
    logEvents(2, 4); // recorded while the batch is out: they go in the next one

    collector.release();
    ASSERT_TRUE(pumpUntil([] { return AnalyticsService::queuedEventCount() == 0; }));
    const auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(seqsOf(requests[0]), (Seqs{1, 2, 3, 4}));
    EXPECT_EQ(seqsOf(requests[1]), (Seqs{5, 6}));
}

TEST_F(CollectorDeliveryTest, AFailedSendKeepsEveryEventAndRetries) {
    const struct {
        const char* name;
        Reply failure;
    } cases[] = {
        {"HTTP 500", Reply::Fail},
        {"connection dropped", Reply::Drop},
        {"answer that is no acknowledgement", Reply::Garbage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalyticsService::shutdown();
        // Done after the shutdown, so that the service is not using the file. A new queue numbers
        // its events from 1 again, as the expected sequences require.
        std::filesystem::remove(queueFile());
        LoopbackCollector collector({{c.failure}, {Reply::Ack}});
        ScopedLogCapture log;
        ASSERT_TRUE(start(collectorSettings(collector)));
        logEvents(3);

        // Waiting for exactly one failure relies on the counters starting from zero in each row.
        ASSERT_TRUE(pumpUntil([] { return AnalyticsService::uploadStats().failedSends == 1; }));
        EXPECT_EQ(AnalyticsService::queuedEventCount(), 3u);
        EXPECT_EQ(log.count(engine::log::Severity::Warning), 1u);

        ASSERT_TRUE(pumpUntil([] { return AnalyticsService::queuedEventCount() == 0; }));
        const auto requests = collector.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(seqsOf(requests[0]), (Seqs{1, 2, 3}));
        // Equal sequence numbers in both requests let a receiver recognise the repeat.
        EXPECT_EQ(seqsOf(requests[1]), (Seqs{1, 2, 3})) << "the same events go out again";
        EXPECT_EQ(AnalyticsService::uploadStats().eventsDelivered, 3u);
    }
}

TEST_F(CollectorDeliveryTest, AfterAFailureTheNextSendWaitsForTheBackoff) {
    LoopbackCollector collector({{Reply::Fail}});
    AnalyticsSettings settings = collectorSettings(collector);
    // An hour is far longer than the test runs, so a second request could only mean that the
    // backoff was ignored. It shows up in the log as 3600000 ms.
    settings.retryFirst = std::chrono::hours(1);
    settings.retryMax = std::chrono::hours(1);
    ScopedLogCapture log;
    ASSERT_TRUE(start(settings));
    logEvents(2);
    ASSERT_TRUE(pumpUntil([] { return AnalyticsService::uploadStats().failedSends == 1; }));
    for (int i = 0; i < 50; ++i) {
        AnalyticsService::pump();
    }
    // batchesSent counts attempts, so the failed one is included.
    EXPECT_EQ(AnalyticsService::uploadStats().batchesSent, 1u);
    EXPECT_EQ(AnalyticsService::queuedEventCount(), 2u);
    EXPECT_TRUE(log.contains(engine::log::Severity::Warning, "next try in 3600000 ms"));
}

TEST_F(CollectorDeliveryTest, OnlyTheSettledEventsLeaveTheQueue) {
    // The first answer accepts two of the five events, so 1 and 2 leave and 3, 4 and 5 go out
    // again. The second answer rejects those three, which also removes them, but they count as
    // rejected and not as delivered.
    LoopbackCollector collector({{Reply::Ack, 2}, {Reply::Reject}});
    ScopedLogCapture log;
    ASSERT_TRUE(start(collectorSettings(collector)));
    logEvents(5);
    ASSERT_TRUE(pumpUntil([] { return AnalyticsService::queuedEventCount() == 0; }));

    const auto requests = collector.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(seqsOf(requests[0]), (Seqs{1, 2, 3, 4, 5}));
    EXPECT_EQ(seqsOf(requests[1]), (Seqs{3, 4, 5}));
    const UploadStats stats = AnalyticsService::uploadStats();
    EXPECT_EQ(stats.eventsDelivered, 2u);
    EXPECT_EQ(stats.eventsRejected, 3u);
    EXPECT_TRUE(log.contains(engine::log::Severity::Warning,
                             "[Analytics] The collector refused 3 events; they are dropped"));
}

TEST_F(CollectorDeliveryTest, KeysNeverReachTheLogTheExportOrTheWire) {
    test::writeFile(remoteFile(), "not json");
    // Three different failures come before the acknowledgement, so the messages of each failure
    // path are searched too.
    LoopbackCollector collector({{Reply::Fail}, {Reply::Garbage}, {Reply::Drop}, {Reply::Ack}});
    std::vector<std::string> messages;
    std::string exportText;
    {
        ScopedLogCapture log;
        // Refused initialisations name what is missing, never what is there.
        AnalyticsService::configure(baseSettings());
        EXPECT_FALSE(AnalyticsService::initialize(kGameKey, ""));
        EXPECT_FALSE(AnalyticsService::initialize("", kSecretKey));

        AnalyticsSettings settings = collectorSettings(collector);
        settings.remoteConfigFile = remoteFile();
        ASSERT_TRUE(start(settings));
        EXPECT_TRUE(AnalyticsService::initialize(kGameKey, kSecretKey));
        AnalyticsService::addDesignEvent("a");
        AnalyticsService::addProgressionEvent(ProgressionStatus::Start, "Level_0001");
        EXPECT_FALSE(AnalyticsService::reloadRemoteConfigs());
        // Taken before the pumping starts: once everything is delivered the queue is empty and
        // there would be nothing to search.
        exportText = exported();
        EXPECT_TRUE(AnalyticsService::exportQueueToFile(dir_.path() / "export.jsonl"));
        ASSERT_TRUE(pumpUntil([] { return AnalyticsService::queuedEventCount() == 0; }));
        AnalyticsService::shutdown();
        // The messages are copied out because the capture ends with this block. Shutting down just
        // before keeps its own messages in the search.
        for (const auto& entry : log.entries()) {
            messages.push_back(entry.message + entry.stackTrace);
        }
    }
    // Without a lower bound, an empty log would pass the search below unnoticed.
    ASSERT_GE(messages.size(), 6u);
    for (const std::string& message : messages) {
        EXPECT_EQ(message.find(kSecretKey), std::string::npos) << message;
        EXPECT_EQ(message.find(kGameKey), std::string::npos) << message;
    }
    ASSERT_FALSE(exportText.empty());
    for (const std::string& text : {exportText, test::readFile(dir_.path() / "export.jsonl")}) {
        EXPECT_EQ(text.find(kSecretKey), std::string::npos);
        EXPECT_EQ(text.find(kGameKey), std::string::npos);
    }
    // Only the secret key is looked for here, since the body carries the game key on purpose.
    for (const auto& request : collector.requests()) {
        EXPECT_EQ(request.body.find(kSecretKey), std::string::npos);
    }
}

} // namespace
} // namespace services::analytics
