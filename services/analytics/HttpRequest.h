#pragma once

#include <string>
#include <vector>

namespace services::analytics {

// One POST for the transport: the address, the exact body bytes and extra header lines
// ("Name: value").
struct HttpRequest {
    std::string url;
    std::string body;
    std::vector<std::string> headers;
};

} // namespace services::analytics
