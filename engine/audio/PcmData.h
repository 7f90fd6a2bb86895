#pragma once

#include "engine/audio/SampleFormat.h"

#include <cstdint>
#include <vector>

namespace engine::audio {

// Decoded sound: interleaved samples (left, right, left, ... for stereo) in one of two formats.
// Only the vector matching `format` holds samples.
struct PcmData {
    int frequency = 0; // frames per second
    int channels = 0;  // 1 or 2
    SampleFormat format = SampleFormat::Int16;
    std::vector<std::int16_t> int16;
    std::vector<float> float32;

    std::int64_t sampleCount() const {
        std::size_t total = format == SampleFormat::Int16 ? int16.size() : float32.size();
        return channels > 0 ? static_cast<std::int64_t>(total) / channels : 0;
    }
    // Duration in seconds.
    double length() const {
        return frequency > 0 ? static_cast<double>(sampleCount()) / frequency : 0.0;
    }
    bool empty() const { return sampleCount() == 0; }
};

} // namespace engine::audio
