#pragma once

#include <string>
#include <string_view>

namespace services::analytics {

// Checks a collector address before anything is sent to it. Accepted: an absolute https
// address, or plain http to this machine only (localhost, 127.0.0.0/8, [::1]), so events and
// their signatures never cross a network in the clear. Refused: anything libcurl cannot parse,
// other schemes, a missing host, and user names or passwords in the address (they would end up
// in logs).
class CollectorAddress {
public:
    // Empty when `url` may be used, else why not (one line, for the log).
    static std::string problem(std::string_view url);
};

} // namespace services::analytics
