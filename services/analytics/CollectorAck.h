#pragma once

#include <cstdint>
#include <vector>

namespace services::analytics {

// The collector's answer to a batch: events it stored (accepted) and events it will never
// store (rejected, e.g. unreadable). Both are removed from the queue; events named in
// neither stay queued and go out again.
struct CollectorAck {
    std::vector<std::int64_t> accepted;
    std::vector<std::int64_t> rejected;
};

} // namespace services::analytics
