#pragma once

#include "services/analytics/CollectorAck.h"
#include "services/queue/QueuedEvent.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace services::analytics {

using queue::QueuedEvent;

// How batches of queued events travel to the collector.
//
// Request: POST to the collector address, headers
//   Content-Type: application/json
//   X-Analytics-Signature: <64 lowercase hex digits: HMAC-SHA256 of the exact body bytes,
//                           keyed with the secret key>
// and the body
//   {"game_key":"<game key>","sent_at":<Unix ms>,"events":[<event>, ...]}
// where each event is {"seq":N,"session_id":"...","time":<Unix ms>,"event":{...payload...}}.
// The secret key never travels; the game key identifies the game.
//
// Answer: HTTP 2xx with the body {"accepted":[seq, ...]} and optionally "rejected":[seq, ...].
// Any other status, a missing or unreadable body, or an answer that settles none of the
// batch's events is a failed send: everything stays queued and is retried later. Delivery
// is at least once; the collector drops repeats by (session_id, seq).
class CollectorProtocol {
public:
    static constexpr std::string_view kSignatureHeader = "X-Analytics-Signature";

    static std::string batchBody(std::string_view gameKey, std::int64_t sentAtMs,
                                 std::span<const QueuedEvent> events);
    // The acknowledgement in `body`, or nothing (with `problem` set) when it is malformed.
    static std::optional<CollectorAck> parseAck(std::string_view body, std::string& problem);
};

} // namespace services::analytics
