#pragma once

#include "engine/audio/PcmData.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine::audio {

// Decodes a whole Ogg Vorbis stream (mono or stereo) to 16-bit samples. Throws AudioClipError
// naming `source`.
class VorbisDecoder {
public:
    static bool looksLikeOgg(std::span<const std::uint8_t> bytes);
    static PcmData decode(std::span<const std::uint8_t> bytes, std::string_view source);
};

} // namespace engine::audio
