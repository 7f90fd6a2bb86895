#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullDevice.h"
#include "engine/audio/OpenAlDevice.h"

#include <memory>
#include <string>

namespace engine::audio::testing {

// The two backends whose playback timing must agree: the null device and OpenAL mixing into
// memory frame by frame (no sound card needed).
enum class Backend { Null, OpenAlLoopback };

inline const char* backendName(Backend backend) {
    return backend == Backend::Null ? "Null" : "OpenAlLoopback";
}

constexpr int kTestFrequency = 8000;

// Null when the backend cannot be opened here; `failure` says why.
inline std::unique_ptr<AudioDevice> openBackend(Backend backend, std::string& failure) {
    if (backend == Backend::Null) {
        return std::make_unique<NullDevice>();
    }
    return OpenAlDevice::openLoopback(kTestFrequency, failure);
}

} // namespace engine::audio::testing
