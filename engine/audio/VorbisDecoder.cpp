/*
 * Turns an Ogg Vorbis stream held in memory into interleaved 16-bit samples with stb_vorbis. The
 * decoder is opened over the caller's bytes, its channel count is checked, and samples are pulled
 * in fixed-size chunks until none come. Errors from opening and from decoding both pass through
 * one translation to text and leave as AudioClipError, so no partial clip is returned after a
 * reported error.
 */
#include "engine/audio/VorbisDecoder.h"

#include "engine/audio/AudioClipError.h"

#include <cstring>
#include <limits>
#include <memory>
#include <string>

// The implementation comes from the system's stb library (pkg-config "stb"), not from here.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace engine::audio {

namespace {

// Closes the decoder on each way out of decode(), including the throws.
struct VorbisCloser {
    void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};
using VorbisHandle = std::unique_ptr<stb_vorbis, VorbisCloser>;

std::string describe(int error) {
    switch (error) {
    case VORBIS_outofmem:
        return "out of memory";
    case VORBIS_unexpected_eof:
        return "truncated Ogg Vorbis stream";
    case VORBIS_invalid_setup:
    case VORBIS_invalid_stream:
    case VORBIS_invalid_first_page:
    case VORBIS_invalid_stream_structure_version:
    case VORBIS_continued_packet_flag_invalid:
    case VORBIS_bad_packet_type:
    case VORBIS_cant_find_last_page:
    case VORBIS_seek_failed:
    case VORBIS_incorrect_stream_serial_number:
        return "corrupt Ogg Vorbis stream (decoder error " + std::to_string(error) + ")";
    case VORBIS_missing_capture_pattern:
        return "corrupt or truncated Ogg stream (a page is missing)";
    case VORBIS_invalid_api_mixing:
    case VORBIS_feature_not_supported:
    case VORBIS_too_many_channels:
    case VORBIS_ogg_skeleton_not_supported:
        return "unsupported Ogg Vorbis stream (decoder error " + std::to_string(error) + ")";
    default:
        return "decoder error " + std::to_string(error);
    }
}

} // namespace

bool VorbisDecoder::looksLikeOgg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

PcmData VorbisDecoder::decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    auto fail = [&](std::string reason) {
        return AudioClipError(std::string(source), std::move(reason));
    };
    // stb_vorbis takes the length as an int; checking first keeps the cast below from changing the
    // value.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw fail("the stream is too large");
    }
    int error = 0;
    // The decoder reads the caller's bytes in place, so they must stay alive until decoding ends.
    // On failure it returns null and sets the error.
    VorbisHandle vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
    if (!vorbis) {
        throw fail(describe(error));
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels != 1 && info.channels != 2) {
        throw fail(std::to_string(info.channels) +
                   " channels (only mono and stereo are supported)");
    }
    PcmData pcm;
    pcm.frequency = static_cast<int>(info.sample_rate);
    pcm.channels = info.channels;
    pcm.format = SampleFormat::Int16;
    // The length from the last page is a size hint; decoding decides the real count.
    unsigned hint = stb_vorbis_stream_length_in_samples(vorbis.get());
    pcm.int16.reserve(static_cast<std::size_t>(hint) * static_cast<std::size_t>(info.channels));

    constexpr int kChunkFrames = 4096;
    // Sized for stereo, 8192 values; mono fills at most the first half.
    short chunk[kChunkFrames * 2];
    for (;;) {
        // The last argument counts values, but the result counts frames per channel: 1000 stereo
        // frames append 2000 values.
        int frames = stb_vorbis_get_samples_short_interleaved(vorbis.get(), info.channels, chunk,
                                                              kChunkFrames * info.channels);
        if (frames <= 0) {
            break;
        }
        pcm.int16.insert(pcm.int16.end(), chunk, chunk + frames * info.channels);
    }
    // A result of 0 frames can mean the end or a failure, so the loop cannot tell them apart and
    // the error is read afterwards. VORBIS_need_more_data is accepted as an ordinary end.
    int decodeError = stb_vorbis_get_error(vorbis.get());
    if (decodeError != VORBIS__no_error && decodeError != VORBIS_need_more_data) {
        throw fail(describe(decodeError));
    }
    if (pcm.empty()) {
        throw fail("the stream holds no samples");
    }
    return pcm;
}

} // namespace engine::audio
