#pragma once

#include <string_view>

namespace engine::device {

// Identifies this engine build to the game and to reports.
struct EngineInfo {
    static std::string_view version();
};

} // namespace engine::device
