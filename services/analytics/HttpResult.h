#pragma once

#include <string>

namespace services::analytics {

// The outcome of one request. `completed` is false when no HTTP answer arrived (connection
// refused or dropped, time-out, cancelled); `error` then says why, in words that never
// include the request.
struct HttpResult {
    bool completed = false;
    long status = 0;
    std::string body;
    std::string error;

    bool succeeded() const { return completed && status >= 200 && status < 300; }
};

} // namespace services::analytics
