/*
 * Translates between queued events and the collector's JSON: batchBody() writes a batch as one
 * object, and parseAck() turns the answer into lists of sequence numbers. Malformed answers come
 * back as nullopt with a problem text rather than as exceptions.
 */
#include "services/analytics/CollectorProtocol.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace services::analytics {

namespace {

using Json = nlohmann::json;

// Appends as it goes, so `out` may be partly filled on failure; parseAck() then discards the whole
// acknowledgement. A value such as 4.0 is refused, being a floating-point number in JSON terms.
bool readSeqs(const Json& ack, const char* member, bool required, std::vector<std::int64_t>& out,
              std::string& problem) {
    const auto it = ack.find(member);
    if (it == ack.end()) {
        if (required) {
            problem = fmt::format("no \"{}\" list", member);
        }
        // A missing optional list counts as empty: {"accepted":[4,5]} is valid, while
        // {"rejected":[4]} alone is not.
        return !required;
    }
    if (!it->is_array()) {
        problem = fmt::format("\"{}\" is not a list", member);
        return false;
    }
    for (const Json& seq : *it) {
        if (!seq.is_number_integer()) {
            problem = fmt::format("\"{}\" holds something other than whole numbers", member);
            return false;
        }
        out.push_back(seq.get<std::int64_t>());
    }
    return true;
}

} // namespace

std::string CollectorProtocol::batchBody(std::string_view gameKey, std::int64_t sentAtMs,
                                         std::span<const QueuedEvent> events) {
    std::string body;
    // Only an estimate to spare reallocations. A 32-character key and one event with a 100-byte
    // payload and 32-character session id reserve 96 + 196 = 292 bytes.
    std::size_t size = 64 + gameKey.size();
    for (const QueuedEvent& event : events) {
        size += event.payload.size() + event.sessionId.size() + 64;
    }
    body.reserve(size);
    // dump() adds the quotes and escapes, and the replace handler substitutes invalid UTF-8 where
    // the default would throw. Doubled braces are literal ones to fmt.
    fmt::format_to(std::back_inserter(body), R"({{"game_key":{},"sent_at":{},"events":[)",
                   Json(gameKey).dump(-1, ' ', false, Json::error_handler_t::replace), sentAtMs);
    bool first = true;
    for (const QueuedEvent& event : events) {
        if (!first) {
            body += ',';
        }
        first = false;
        event.appendJson(body);
    }
    body += "]}";
    return body;
}

std::optional<CollectorAck> CollectorProtocol::parseAck(std::string_view body,
                                                        std::string& problem) {
    // The false argument turns exceptions off, so unparsable text yields a discarded value, tested
    // next.
    const Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problem = "the answer is not a JSON object";
        return std::nullopt;
    }
    CollectorAck ack;
    if (!readSeqs(json, "accepted", true, ack.accepted, problem) ||
        !readSeqs(json, "rejected", false, ack.rejected, problem)) {
        return std::nullopt;
    }
    return ack;
}

} // namespace services::analytics
