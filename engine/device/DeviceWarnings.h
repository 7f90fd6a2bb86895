#pragma once

#include <functional>
#include <string_view>

namespace engine::device {

// Where the device services report problems they recover from (a dropped capture request, an
// unwritable data folder). Writes to std::cerr until the engine points it at its log.
class DeviceWarnings {
public:
    using Handler = std::function<void(std::string_view)>;

    // nullptr restores the std::cerr default.
    static void setHandler(Handler handler);
    static void warn(std::string_view message);
};

} // namespace engine::device
