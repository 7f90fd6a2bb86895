#pragma once

#include <string>
#include <vector>

namespace services::social {

// The social SDK's configuration: the application ids of the game (the first one is used).
struct SocialSettings {
    std::vector<std::string> appIds;
};

} // namespace services::social
