#pragma once

#include "engine/audio/PcmData.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine::audio {

// Reads RIFF/WAVE data: integer PCM of 8 or 16 bits (8-bit becomes 16-bit) and 32-bit float,
// mono or stereo, also in the extensible header form. Throws AudioClipError naming `source`.
class WavDecoder {
public:
    static bool looksLikeWav(std::span<const std::uint8_t> bytes);
    static PcmData decode(std::span<const std::uint8_t> bytes, std::string_view source);
};

} // namespace engine::audio
