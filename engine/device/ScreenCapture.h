#pragma once

#include "engine/device/CaptureRequest.h"

#include <cstddef>
#include <filesystem>
#include <functional>

namespace engine::device {

// Screenshots on request. Requests are queued during the frame and served by the end-of-frame
// pass, when the frame is complete, by the installed provider (the renderer). Static; main
// thread only.
class ScreenCapture {
public:
    // Writes the image and returns whether it succeeded.
    using Provider = std::function<bool(const std::filesystem::path& file)>;
    // Same, for providers that honour the super-size factor.
    using RequestProvider = std::function<bool(const CaptureRequest& request)>;

    // superSize multiplies the screen resolution; values below 1 are refused
    // (std::invalid_argument).
    static void requestCapture(std::filesystem::path file, int superSize = 1);
    static std::size_t pendingCount();

    // Hands every request queued before the call to the provider, in order. Requests made while
    // serving wait for the next frame. Without a provider, or when it fails or throws, each
    // request is dropped with one warning through DeviceWarnings.
    static void serveRequests();

    // An empty function or nullptr removes the provider.
    static void setProvider(Provider provider);
    static void setProvider(RequestProvider provider);
    static void setProvider(std::nullptr_t);
    static bool hasProvider();

    // Drops pending requests and the provider.
    static void reset();
};

} // namespace engine::device
