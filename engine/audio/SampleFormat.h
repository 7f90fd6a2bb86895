#pragma once

namespace engine::audio {

// How decoded samples are stored: signed 16-bit integers or 32-bit floats in [-1, 1].
enum class SampleFormat { Int16, Float32 };

} // namespace engine::audio
