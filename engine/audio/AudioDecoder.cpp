/*
 * Turns sound bytes into samples: decodeFile reads the whole file into memory and passes it to
 * decode, which tries WAV, then Ogg, and throws when neither matches.
 */
#include "engine/audio/AudioDecoder.h"

#include "engine/audio/AudioClipError.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/WavDecoder.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace engine::audio {

PcmData AudioDecoder::decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    if (WavDecoder::looksLikeWav(bytes)) {
        return WavDecoder::decode(bytes, source);
    }
    if (VorbisDecoder::looksLikeOgg(bytes)) {
        return VorbisDecoder::decode(bytes, source);
    }
    throw AudioClipError(std::string(source),
                         bytes.empty() ? "no data" : "unknown format (expected WAV or Ogg Vorbis)");
}

PcmData AudioDecoder::decodeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw AudioClipError(path.string(),
                             std::string("cannot open the file: ") + std::strerror(errno));
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // Reaching the end of the file doesn't set bad(), so just a real read error throws here.
    if (in.bad()) {
        throw AudioClipError(path.string(), "reading the file failed");
    }
    return decode(bytes, path.string());
}

} // namespace engine::audio
