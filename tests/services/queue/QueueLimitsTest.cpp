#include "engine/log/LogCapture.h"
#include "services/analytics/AnalyticsService.h"
#include "services/attribution/AttributionService.h"
#include "services/queue/EventQueue.h"
#include "services/queue/EventRecorder.h"
#include "tests/services/analytics/AnalyticsTestSupport.h"

#include <chrono>
#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace services::queue {
namespace {

using analytics::test::parseLines;
using analytics::test::TempDir;
using engine::log::ScopedLogCapture;
using engine::log::Severity;

namespace fs = std::filesystem;

std::vector<int> queuedNumbers(EventRecorder& recorder) {
    std::ostringstream out;
    recorder.exportJsonLines(out, {});
    std::vector<int> numbers;
    for (const auto& line : parseLines(out.str())) {
        numbers.push_back(line.at("event").at("n").get<int>());
    }
    return numbers;
}

TEST(QueueLimitsTest, AFullQueueDropsItsOldestEventsInLoggedBatches) {
    TempDir dir;
    ScopedLogCapture log;
    EventRecorder recorder("[Probe]");
    recorder.open(dir.path() / "q.sqlite", {.maxEvents = 100});
    constexpr int kRecorded = 250;
    for (int i = 0; i < kRecorded; ++i) {
        ASSERT_TRUE(recorder.record(fmt::format(R"({{"n":{}}})", i)));
        ASSERT_LE(recorder.count(), 100u) << "after event " << i;
    }
    // The newest events are kept, in order, without a gap.
    const std::vector<int> kept = queuedNumbers(recorder);
    ASSERT_EQ(kept.size(), recorder.count());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i], kRecorded - static_cast<int>(kept.size()) + static_cast<int>(i));
    }
    // Each batch takes the queue a tenth below the limit and says how many went.
    const auto warnings = log.messages(Severity::Warning);
    ASSERT_FALSE(warnings.empty());
    for (const std::string& warning : warnings) {
        EXPECT_EQ(warning,
                  "[Probe] The event queue holds more than 100 events: dropped the oldest 11");
    }
    EXPECT_EQ(warnings.size() * 11, kRecorded - kept.size());
    EXPECT_EQ(recorder.dropped(), 0u) << "events the recorder kept are not counted as refused";
}

TEST(QueueLimitsTest, OpeningDropsEventsPastTheAgeAndBeyondTheCount) {
    TempDir dir;
    const fs::path file = dir.path() / "q.sqlite";
    const std::int64_t now = EventRecorder::unixMillisNow();
    constexpr std::int64_t kDayMs = 24 * 3600 * 1000;
    {
        EventQueue earlier(file);
        for (const std::int64_t daysAgo : {40, 31, 29, 20, 10, 0}) {
            earlier.append("old", now - daysAgo * kDayMs, fmt::format(R"({{"n":{}}})", daysAgo));
        }
    }
    ScopedLogCapture log;
    EventRecorder recorder("[Probe]");
    recorder.open(file, {.maxEvents = 2, .maxAge = std::chrono::days(30)});
    EXPECT_EQ(queuedNumbers(recorder), (std::vector<int>{10, 0}));
    EXPECT_EQ(log.messages(Severity::Warning),
              (std::vector<std::string>{
                  "[Probe] Dropped 2 queued events older than 30 days",
                  "[Probe] The event queue holds more than 2 events: dropped the oldest 2"}));
}

// Both services keep their queues to the limits of their settings.
TEST(QueueLimitsTest, EachServiceKeepsItsQueueToItsSettings) {
    struct Service {
        const char* name;
        std::function<void(const fs::path&, QueueLimits)> start;
        std::function<void(int)> record;
        std::function<std::size_t()> count;
        std::function<void()> shutdown;
    };
    const Service services[] = {
        {"analytics",
         [](const fs::path& file, QueueLimits limits) {
             analytics::AnalyticsSettings settings;
             settings.queueFile = file;
             settings.queueLimits = limits;
             analytics::AnalyticsService::configure(settings);
             analytics::AnalyticsService::initialize("game", "secret");
         },
         [](int i) { analytics::AnalyticsService::addDesignEvent(fmt::format("e{}", i)); },
         [] { return analytics::AnalyticsService::queuedEventCount(); },
         [] {
             analytics::AnalyticsService::shutdown();
         }},
        {"attribution",
         [](const fs::path& file, QueueLimits limits) {
             attribution::AttributionService::configure({file, limits});
             attribution::AttributionService::initialize("key", nullptr);
         },
         [](int i) { attribution::AttributionService::sendEvent(fmt::format("e{}", i), {}); },
         [] { return attribution::AttributionService::queuedEventCount(); },
         [] {
             attribution::AttributionService::shutdown();
         }},
    };
    for (const Service& service : services) {
        SCOPED_TRACE(service.name);
        TempDir dir;
        ScopedLogCapture log;
        service.shutdown();
        service.start(dir.path() / "q.sqlite", {.maxEvents = 20});
        for (int i = 0; i < 60; ++i) {
            service.record(i);
        }
        EXPECT_LE(service.count(), 20u);
        EXPECT_GE(service.count(), 18u);
        EXPECT_TRUE(log.contains(Severity::Warning, "holds more than 20 events"));
        service.shutdown();
    }
}

} // namespace
} // namespace services::queue
