#pragma once

#include <chrono>

namespace services::analytics {

// Delay before the next attempt after consecutive failures: first, 2 x first, 4 x first, ...
// capped at `max`; a success starts over.
class RetryBackoff {
public:
    using Duration = std::chrono::milliseconds;

    RetryBackoff(Duration first, Duration max);

    // Records a failure and returns how long to wait before trying again.
    Duration failed();
    void succeeded() { failures_ = 0; }
    int failures() const { return failures_; }

private:
    Duration first_;
    Duration max_;
    int failures_ = 0;
};

} // namespace services::analytics
