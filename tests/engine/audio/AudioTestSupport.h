/*
 * Builds audio test input in memory and offers a fixture on the null device. WavLayout describes a
 * WAV file and wavBytes turns it into bytes, writing sizes as told even where they contradict the
 * samples, which int16Bytes and floatBytes supply. tone skips the file format and gives decoded
 * samples to create a clip from. AudioFixture attaches an audio system to the engine of its base
 * class.
 */
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullDevice.h"
#include "engine/audio/PcmData.h"
#include "tests/engine/support/EngineFixture.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace engine::audio::testing {

// Bytes of a WAV file, field by field, so tests can break any of them.
struct WavLayout {
    std::uint16_t formatCode = 1; // 1 PCM, 3 float, 0xFFFE extensible
    std::uint16_t subFormat = 1;  // the extensible form's real code
    std::uint16_t channels = 1;
    std::uint32_t frequency = 8000;
    std::uint16_t bits = 16;
    int blockAlignDelta = 0;
    std::vector<std::uint8_t> samples; // raw little-endian sample bytes
    bool fmtChunk = true;
    bool dataChunk = true;
    // With this set the order is data, then fmt, and the odd chunk below lands after both.
    bool dataFirst = false;
    std::uint32_t dataSizeDelta = 0; // claims more data than there is
    bool oddChunkBeforeData = false; // a 3-byte "LIST" chunk, padded to 4
};

inline void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

inline void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

inline std::vector<std::uint8_t> wavBytes(const WavLayout& layout) {
    std::vector<std::uint8_t> fmt;
    put16(fmt, layout.formatCode);
    put16(fmt, layout.channels);
    put32(fmt, layout.frequency);
    // Bytes per frame: 1 channel of 16 bits gives 2, and at 8000 Hz a byte rate of 16000. The
    // delta shifts both fields.
    int blockAlign = layout.channels * layout.bits / 8 + layout.blockAlignDelta;
    put32(fmt, layout.frequency * static_cast<std::uint32_t>(blockAlign));
    put16(fmt, static_cast<std::uint16_t>(blockAlign));
    put16(fmt, layout.bits);
    if (layout.formatCode == 0xFFFE) {
        // 22 is 2 for the valid bits, 4 for the mask, 2 for the sub-format and 14 for the GUID
        // tail; with this field the fmt chunk grows from 16 to 40 bytes.
        put16(fmt, 22);          // extension size
        put16(fmt, layout.bits); // valid bits
        put32(fmt, 0);           // channel mask
        put16(fmt, layout.subFormat);
        const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                           0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guidTail, guidTail + 14);
    }

    std::vector<std::uint8_t> chunks;
    auto addFmt = [&] {
        putTag(chunks, "fmt ");
        put32(chunks, static_cast<std::uint32_t>(fmt.size()));
        chunks.insert(chunks.end(), fmt.begin(), fmt.end());
    };
    auto addData = [&] {
        putTag(chunks, "data");
        // Only the size field gets the delta; the bytes that follow stay as given.
        put32(chunks, static_cast<std::uint32_t>(layout.samples.size()) + layout.dataSizeDelta);
        chunks.insert(chunks.end(), layout.samples.begin(), layout.samples.end());
    };
    if (layout.dataFirst && layout.dataChunk) {
        addData();
    }
    if (layout.fmtChunk) {
        addFmt();
    }
    if (layout.oddChunkBeforeData) {
        putTag(chunks, "LIST");
        // The size says 3 while 4 bytes follow: RIFF pads an odd chunk to an even length without
        // counting the pad.
        put32(chunks, 3);
        chunks.insert(chunks.end(), {'a', 'b', 'c', 0});
    }
    if (!layout.dataFirst && layout.dataChunk) {
        addData();
    }

    std::vector<std::uint8_t> file;
    putTag(file, "RIFF");
    // Counts what follows this field, the WAVE tag and the chunks. With a plain fmt chunk, six
    // 16-bit samples give 4 + 24 + 20 = 48 in a file of 56 bytes.
    put32(file, static_cast<std::uint32_t>(4 + chunks.size()));
    putTag(file, "WAVE");
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

inline std::vector<std::uint8_t> int16Bytes(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> out;
    for (std::int16_t s : samples) {
        put16(out, static_cast<std::uint16_t>(s));
    }
    return out;
}

inline std::vector<std::uint8_t> floatBytes(const std::vector<float>& samples) {
    std::vector<std::uint8_t> out;
    for (float s : samples) {
        std::uint32_t bits;
        // Copies the bit pattern, not the value: 1.0f is 0x3F800000 and comes out as 00 00 80 3F.
        std::memcpy(&bits, &s, sizeof bits);
        put32(out, bits);
    }
    return out;
}

// A 16-bit sine of `seconds` (rounded down to whole frames) at 8 kHz.
inline PcmData tone(double seconds, int channels = 1, int frequency = 8000) {
    PcmData pcm;
    pcm.frequency = frequency;
    pcm.channels = channels;
    auto frames = static_cast<std::size_t>(seconds * frequency);
    pcm.int16.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < pcm.int16.size(); ++i) {
        // All channels of a frame get the same value: in stereo, i = 4 and i = 5 are both frame 2.
        // The angle grows per frame, not per second, so the pitch rises with the frequency.
        std::size_t frame = i / static_cast<std::size_t>(channels);
        pcm.int16[i] =
            static_cast<std::int16_t>(12000.0 * std::sin(0.35 * static_cast<double>(frame)));
    }
    return pcm;
}

// An engine (0.1 s frames) with an attached audio system on the null device.
class AudioFixture : public engine::testing::EngineFixture {
protected:
    // device_ is read out of audio_, so audio_ must stay declared first: members are initialised
    // in declaration order. The cast holds because the device passed in is a NullDevice.
    AudioFixture()
        : audio_(AudioSystem::attach(engine_.world(), std::make_unique<NullDevice>())),
          device_(static_cast<NullDevice&>(audio_.device())) {}

    AudioSource& makeSource(const char* name, AudioClip* clip = nullptr) {
        auto& source = core::SceneObject::create(name).addComponent<AudioSource>();
        source.setClip(clip);
        return source;
    }

    AudioSystem& audio_;
    NullDevice& device_;
};

} // namespace engine::audio::testing
