#pragma once

#include "engine/audio/PcmData.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine::audio {

// Picks the decoder from the data's first bytes (RIFF/WAVE or OggS), whatever the file name
// says. Throws AudioClipError naming the file (or `source`) and the reason.
class AudioDecoder {
public:
    static PcmData decode(std::span<const std::uint8_t> bytes, std::string_view source);
    static PcmData decodeFile(const std::filesystem::path& path);
};

} // namespace engine::audio
