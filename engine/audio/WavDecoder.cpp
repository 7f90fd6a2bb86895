/*
 * Parses a RIFF/WAVE file in memory into samples, walking its chunks in order and skipping those
 * it does not use. The fmt chunk must come before the data chunk, since it is validated first and
 * then decides how the sample bytes are read. The first data chunk ends the walk and yields the
 * result. Each problem is thrown as AudioClipError with the source name. 8-bit input is widened to
 * 16-bit, while 16-bit and float input keep their format.
 */
#include "engine/audio/WavDecoder.h"

#include "engine/audio/AudioClipError.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>

namespace engine::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxFrequency = 384000;

// Builds the value byte by byte, so host byte order and alignment do not matter: bytes 0x44 0xAC
// give 0xAC44, or 44100.
std::uint16_t readU16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift; as a plain int, a high top byte would be shifted into the
// sign bit.
std::uint32_t readU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The array of 5 is four characters plus the terminator, so a tag of another length does not
// compile.
bool tagIs(const std::uint8_t* p, const char (&tag)[5]) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Format {
    std::uint16_t code = 0;
    int channels = 0;
    int frequency = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
};

// Holds only views of the bytes and the source name, so both must outlive it.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, std::string_view source)
        : bytes_(bytes), source_(source) {}

    PcmData decode() {
        if (!WavDecoder::looksLikeWav(bytes_)) {
            fail("not a RIFF/WAVE file");
        }
        std::optional<Format> format;
        // The chunks start after the 12-byte header: RIFF, a size that is not checked, and WAVE.
        std::size_t at = 12;
        while (at + 8 <= bytes_.size()) {
            const std::uint8_t* header = bytes_.data() + at;
            std::uint32_t size = readU32(header + 4);
            std::size_t body = at + 8;
            // Compared by subtraction so that a huge size cannot overflow a sum. The loop
            // condition ensures body is not past the end.
            if (size > bytes_.size() - body) {
                fail("chunk '" + std::string(reinterpret_cast<const char*>(header), 4) +
                     "' runs past the end of the data");
            }
            if (tagIs(header, "fmt ")) {
                format = readFormat(bytes_.subspan(body, size));
            } else if (tagIs(header, "data")) {
                if (!format) {
                    fail("no fmt chunk before the data chunk");
                }
                return readSamples(*format, bytes_.subspan(body, size));
            }
            // A body at 20 with size 5 puts the next header at 26. If the last pad byte is absent,
            // the position passes the end and the loop just finishes.
            at = body + size + (size & 1u); // chunks are padded to an even size
        }
        fail(format ? "no data chunk" : "no fmt chunk");
    }

private:
    [[noreturn]] void fail(std::string reason) const {
        throw AudioClipError(std::string(source_), std::move(reason));
    }

    Format readFormat(std::span<const std::uint8_t> chunk) const {
        if (chunk.size() < 16) {
            fail("the fmt chunk is too short");
        }
        Format f;
        f.code = readU16(chunk.data());
        f.channels = readU16(chunk.data() + 2);
        // Limited before the cast because a rate above the int range could turn negative.
        // 4000000000 becomes 384001, which check() still rejects as too high.
        f.frequency =
            static_cast<int>(std::min<std::uint32_t>(readU32(chunk.data() + 4), kMaxFrequency + 1));
        f.blockAlign = readU16(chunk.data() + 12);
        f.bitsPerSample = readU16(chunk.data() + 14);
        if (f.code == kFormatExtensible) {
            // The real format code opens the sub-format GUID.
            if (chunk.size() < 26) {
                fail("the extensible fmt chunk is too short");
            }
            f.code = readU16(chunk.data() + 24);
        }
        // Runs after the extensible code has been replaced, so the sub-format meets the same rules
        // as a plain one.
        check(f);
        return f;
    }

    void check(const Format& f) const {
        if (f.code != kFormatPcm && f.code != kFormatFloat) {
            fail("sample encoding " + std::to_string(f.code) +
                 " is not supported (only integer PCM and 32-bit float)");
        }
        if (f.channels != 1 && f.channels != 2) {
            fail(std::to_string(f.channels) + " channels (only mono and stereo are supported)");
        }
        if (f.frequency <= 0 || f.frequency > kMaxFrequency) {
            fail("sample rate out of range");
        }
        bool bitsOk = f.code == kFormatPcm ? (f.bitsPerSample == 8 || f.bitsPerSample == 16)
                                           : f.bitsPerSample == 32;
        if (!bitsOk) {
            fail(std::to_string(f.bitsPerSample) + "-bit " +
                 (f.code == kFormatPcm ? "integer" : "float") +
                 " samples are not supported (8 or 16-bit integer, 32-bit float)");
        }
        // For 16-bit stereo this demands 2 * 16 / 8 = 4. As channels and bits are already checked,
        // a match also means the block size is not zero, which readSamples() needs for its
        // division.
        if (f.blockAlign != f.channels * f.bitsPerSample / 8) {
            fail("block size " + std::to_string(f.blockAlign) +
                 " does not match the channels and sample size");
        }
    }

    PcmData readSamples(const Format& f, std::span<const std::uint8_t> data) const {
        // A trailing partial frame is dropped.
        std::size_t frames = data.size() / static_cast<std::size_t>(f.blockAlign);
        // With a block size of 4, 10 bytes make 2 frames and the last 2 bytes are ignored; 3 bytes
        // make none and fail.
        if (frames == 0) {
            fail("the data chunk holds no samples");
        }
        std::size_t count = frames * static_cast<std::size_t>(f.channels);
        PcmData pcm;
        pcm.frequency = f.frequency;
        pcm.channels = f.channels;
        const std::uint8_t* p = data.data();
        if (f.code == kFormatFloat) {
            pcm.format = SampleFormat::Float32;
            pcm.float32.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // Reinterprets the 32 bits as a float without converting or clamping, so values
                // beyond [-1, 1] pass through.
                pcm.float32[i] = std::bit_cast<float>(readU32(p + 4 * i));
            }
        } else if (f.bitsPerSample == 16) {
            pcm.int16.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // The cast restores the sign: 0xFFFF becomes -1.
                pcm.int16[i] = static_cast<std::int16_t>(readU16(p + 2 * i));
            }
        } else {
            // 8-bit WAV samples are unsigned, centred on 128.
            pcm.int16.resize(count);
            for (std::size_t i = 0; i < count; ++i) {
                // Scales to the 16-bit range: 0 gives -32768, 128 gives 0 and 255 gives 32512.
                pcm.int16[i] = static_cast<std::int16_t>((p[i] - 128) * 256);
            }
        }
        return pcm;
    }

    std::span<const std::uint8_t> bytes_;
    std::string_view source_;
};

} // namespace

bool WavDecoder::looksLikeWav(std::span<const std::uint8_t> bytes) {
    // The size test comes first, so the tag comparisons do not read past a short input.
    return bytes.size() >= 12 && tagIs(bytes.data(), "RIFF") && tagIs(bytes.data() + 8, "WAVE");
}

PcmData WavDecoder::decode(std::span<const std::uint8_t> bytes, std::string_view source) {
    return Reader(bytes, source).decode();
}

} // namespace engine::audio
