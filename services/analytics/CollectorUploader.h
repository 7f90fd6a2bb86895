#pragma once

#include "services/analytics/AnalyticsSettings.h"
#include "services/analytics/HmacSha256.h"
#include "services/analytics/HttpTransport.h"
#include "services/analytics/RetryBackoff.h"
#include "services/analytics/UploadStats.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services::queue {
class EventQueue;
}

namespace services::analytics {

using queue::EventQueue;
struct HttpResult;

// Moves queued events to the collector (CollectorProtocol), one signed batch at a time, on
// the transport's worker thread. pump() runs on the main thread every frame: it applies a
// finished send (deleting exactly the events the collector settled) and starts the next one
// when it is due. A failed send keeps every event and waits with a growing delay.
class CollectorUploader {
public:
    using Clock = std::chrono::steady_clock;

    // The secret key only keys the signer; it is not kept anywhere else.
    CollectorUploader(const AnalyticsSettings& settings, std::string gameKey,
                      std::string_view secretKey);

    void pump(EventQueue& queue, Clock::time_point now);

    bool sending() const { return transport_.pending(); }
    const UploadStats& stats() const { return stats_; }

private:
    void send(EventQueue& queue, Clock::time_point now);
    void apply(const HttpResult& result, EventQueue& queue, Clock::time_point now);
    void fail(std::string_view reason, Clock::time_point now);

    std::string url_;
    std::size_t batchSize_;
    std::chrono::milliseconds flushInterval_;
    std::string gameKey_;
    HmacSha256 signer_;
    RetryBackoff backoff_;
    HttpTransport transport_;
    std::vector<std::int64_t> inFlight_;
    Clock::time_point nextAttempt_{};
    UploadStats stats_;
};

} // namespace services::analytics
