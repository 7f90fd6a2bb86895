#include "services/queue/QueuedEvent.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace services::queue {

void QueuedEvent::appendJson(std::string& out) const {
    fmt::format_to(
        std::back_inserter(out), R"({{"seq":{},"session_id":{},"time":{},"event":)", seq,
        nlohmann::json(sessionId).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
        timeMs);
    // The payload was written by EventPayload and is already JSON; an empty one (never
    // written by us) still leaves a parsable line.
    out += payload.empty() ? std::string_view("null") : std::string_view(payload);
    out += '}';
}

} // namespace services::queue
