/*
 * Queues capture requests and hands them to a provider when serveRequests runs. The setProvider
 * overloads all end in one stored RequestProvider, so serving has a single path. A provider that
 * returns false or throws a std::exception costs a warning for that request, and the next one is
 * still served.
 */
#include "engine/device/ScreenCapture.h"

#include "engine/device/DeviceWarnings.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine::device {

namespace {

struct CaptureState {
    std::vector<CaptureRequest> pending;
    std::vector<CaptureRequest> serving; // kept to reuse its capacity
    ScreenCapture::RequestProvider provider;
};

CaptureState& state() {
    static CaptureState instance;
    return instance;
}

void serveOne(const CaptureRequest& request, const ScreenCapture::RequestProvider& provider) {
    const std::string name = request.file.string();
    if (!provider) {
        DeviceWarnings::warn("screen capture '" + name + "' dropped: no capture provider");
        return;
    }
    try {
        if (!provider(request)) {
            DeviceWarnings::warn("screen capture '" + name + "' failed");
        }
    } catch (const std::exception& error) {
        DeviceWarnings::warn("screen capture '" + name + "' failed: " + error.what());
    }
}

} // namespace

void ScreenCapture::requestCapture(std::filesystem::path file, int superSize) {
    if (superSize < 1) {
        throw std::invalid_argument("screen capture super size must be at least 1, got " +
                                    std::to_string(superSize));
    }
    state().pending.push_back(CaptureRequest{std::move(file), superSize});
}

std::size_t ScreenCapture::pendingCount() {
    return state().pending.size();
}

void ScreenCapture::serveRequests() {
    CaptureState& s = state();
    if (s.pending.empty()) {
        return;
    }
    // Swapping empties the pending list before a provider runs, so a requestCapture made inside
    // one lands in the other vector and cannot invalidate this loop. With 2 queued and 1 added
    // while serving, 2 are served and pendingCount() is then 1.
    s.serving.swap(s.pending);
    // Copy the provider: serving may replace or remove it.
    const RequestProvider provider = s.provider;
    for (const CaptureRequest& request : s.serving) {
        serveOne(request, provider);
    }
    s.serving.clear();
}

void ScreenCapture::setProvider(Provider provider) {
    // Test for empty before wrapping: the lambda below would be a non-empty function around an
    // empty one, so hasProvider() would be true and calls would throw std::bad_function_call.
    if (!provider) {
        state().provider = nullptr;
        return;
    }
    state().provider = [provider = std::move(provider)](const CaptureRequest& request) {
        // This kind of provider takes only the path, so superSize is not passed on.
        return provider(request.file);
    };
}

void ScreenCapture::setProvider(RequestProvider provider) {
    state().provider = std::move(provider);
}

void ScreenCapture::setProvider(std::nullptr_t) {
    state().provider = nullptr;
}

bool ScreenCapture::hasProvider() {
    return static_cast<bool>(state().provider);
}

void ScreenCapture::reset() {
    state().pending.clear();
    state().provider = nullptr;
}

} // namespace engine::device
