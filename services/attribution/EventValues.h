#pragma once

#include <map>
#include <string>

namespace services::attribution {

// The text values sent with an attribution event, by name (written in name order).
using EventValues = std::map<std::string, std::string, std::less<>>;

} // namespace services::attribution
