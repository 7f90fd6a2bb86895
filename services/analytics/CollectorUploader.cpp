/*
 * Drains the event queue to the collector as a small state machine driven by pump(). One call
 * first settles a finished request through apply(); then, if the transport is idle, events are
 * waiting and nextAttempt_ has come, send() reads the oldest events, signs their JSON and posts
 * it. inFlight_ holds that batch's sequence numbers until the matching apply() or fail() empties
 * it. Success and failure both set nextAttempt_, and events leave the queue only in apply().
 */
#include "services/analytics/CollectorUploader.h"

#include "engine/log/Log.h"
#include "engine/prefs/SqliteError.h"
#include "services/analytics/CollectorProtocol.h"
#include "services/queue/EventQueue.h"

#include <algorithm>
#include <fmt/format.h>

namespace services::analytics {

using engine::log::Log;

namespace {

// The body's sent_at needs wall-clock time, while the send schedule runs on the steady Clock, so
// changing the system time does not move a retry.
std::int64_t unixMillisNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The members of `seqs` that belong to the batch in flight.
std::vector<std::int64_t> ofBatch(const std::vector<std::int64_t>& seqs,
                                  const std::vector<std::int64_t>& batch) {
    std::vector<std::int64_t> out;
    for (const std::int64_t seq : seqs) {
        // The binary search needs batch in increasing order. Foreign numbers and repeats fall out:
        // seqs {7, 3, 7, 99} against batch {3, 5, 7} gives {7, 3}.
        if (std::binary_search(batch.begin(), batch.end(), seq) &&
            std::find(out.begin(), out.end(), seq) == out.end()) {
            out.push_back(seq);
        }
    }
    return out;
}

} // namespace

// A batch size of 0 is raised to 1. The connect time-out is the request time-out capped at 5000
// ms: 3000 stays 3000, 15000 becomes 5000.
CollectorUploader::CollectorUploader(const AnalyticsSettings& settings, std::string gameKey,
                                     std::string_view secretKey)
    : url_(settings.collectorUrl), batchSize_(std::max<std::size_t>(settings.batchSize, 1)),
      flushInterval_(settings.flushInterval), gameKey_(std::move(gameKey)), signer_(secretKey),
      backoff_(settings.retryFirst, settings.retryMax),
      transport_(
          HttpTransport::Options{.timeoutMs = settings.requestTimeoutMs,
                                 .connectTimeoutMs = std::min(settings.requestTimeoutMs, 5000L)}) {}

void CollectorUploader::pump(EventQueue& queue, Clock::time_point now) {
    if (std::optional<HttpResult> result = transport_.takeResult()) {
        apply(*result, queue, now);
    }
    if (transport_.pending() || queue.count() == 0 || now < nextAttempt_) {
        return;
    }
    send(queue, now);
}

void CollectorUploader::send(EventQueue& queue, Clock::time_point now) {
    std::vector<QueuedEvent> events;
    try {
        events = queue.oldest(batchSize_);
    } catch (const engine::prefs::SqliteError& e) {
        // A queue that cannot be read takes the same growing delay as a failed send, so it is not
        // tried again on each frame.
        fail(fmt::format("the queue cannot be read: {}", e.reason()), now);
        return;
    }
    if (events.empty()) {
        return;
    }
    inFlight_.clear();
    for (const QueuedEvent& event : events) {
        inFlight_.push_back(event.seq); // already in increasing order
    }
    HttpRequest request;
    request.url = url_;
    // The signature covers these exact bytes, so the body must be final before signHex() runs and
    // may be moved away only after it.
    request.body = CollectorProtocol::batchBody(gameKey_, unixMillisNow(), events);
    request.headers.push_back("Content-Type: application/json");
    request.headers.push_back(
        fmt::format("{}: {}", CollectorProtocol::kSignatureHeader, signer_.signHex(request.body)));
    transport_.post(std::move(request));
    ++stats_.batchesSent;
}

void CollectorUploader::apply(const HttpResult& result, EventQueue& queue, Clock::time_point now) {
    if (!result.completed) {
        fail(result.error, now);
        return;
    }
    if (!result.succeeded()) {
        fail(fmt::format("HTTP status {}", result.status), now);
        return;
    }
    std::string problem;
    const std::optional<CollectorAck> ack = CollectorProtocol::parseAck(result.body, problem);
    if (!ack) {
        fail(fmt::format("unusable acknowledgement: {}", problem), now);
        return;
    }
    const std::vector<std::int64_t> accepted = ofBatch(ack->accepted, inFlight_);
    std::vector<std::int64_t> rejected = ofBatch(ack->rejected, inFlight_);
    // A number in both lists counts as accepted: accepted {4, 5} with rejected {5, 6} leaves
    // rejected {6}, so the statistics count event 5 once.
    std::erase_if(rejected, [&](std::int64_t seq) {
        return std::find(accepted.begin(), accepted.end(), seq) != accepted.end();
    });
    // Without this check an answer that settles nothing would reset the backoff, and the same
    // events could go out again with no growing delay.
    if (accepted.empty() && rejected.empty()) {
        fail("the acknowledgement names none of the batch's events", now);
        return;
    }
    try {
        queue.remove(accepted);
        queue.remove(rejected);
    } catch (const engine::prefs::SqliteError& e) {
        // They stay queued and go out again; the collector drops the repeats.
        Log::error("[Analytics] Delivered events cannot be removed from the queue ({})",
                   e.reason());
    }
    if (!rejected.empty()) {
        Log::warning("[Analytics] The collector refused {} events; they are dropped",
                     rejected.size());
    }
    ++stats_.batchesAcknowledged;
    stats_.eventsDelivered += accepted.size();
    stats_.eventsRejected += rejected.size();
    backoff_.succeeded();
    inFlight_.clear();
    // A full batch still waiting goes out at once, in the same pump() call. With a batch size of
    // 50 and 70 events left the next send is immediate; with 20 left it waits for flushInterval_.
    nextAttempt_ = queue.count() >= batchSize_ ? now : now + flushInterval_;
}

void CollectorUploader::fail(std::string_view reason, Clock::time_point now) {
    ++stats_.failedSends;
    const RetryBackoff::Duration delay = backoff_.failed();
    nextAttempt_ = now + delay;
    Log::warning("[Analytics] Sending {} events to the collector failed ({}); they stay queued, "
                 "next try in {} ms",
                 inFlight_.size(), reason, delay.count());
    inFlight_.clear();
}

} // namespace services::analytics
