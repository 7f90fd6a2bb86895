#pragma once

#include <filesystem>

namespace engine::device {

// One queued screen capture: where to write the image and the resolution multiplier.
struct CaptureRequest {
    std::filesystem::path file;
    int superSize = 1;
};

} // namespace engine::device
