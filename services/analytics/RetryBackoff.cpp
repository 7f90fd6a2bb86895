#include "services/analytics/RetryBackoff.h"

#include <algorithm>

namespace services::analytics {

RetryBackoff::RetryBackoff(Duration first, Duration max)
    : first_(std::max(first, Duration::zero())), max_(std::max(max, first_)) {}

RetryBackoff::Duration RetryBackoff::failed() {
    ++failures_;
    Duration delay = first_;
    // Doubling stops at the cap, so the count of failures can grow without overflow.
    for (int i = 1; i < failures_ && delay > Duration::zero() && delay < max_; ++i) {
        delay *= 2;
    }
    return std::min(delay, max_);
}

} // namespace services::analytics
