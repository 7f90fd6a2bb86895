/*
 * Decodes Ogg and WAV bytes and checks the resulting PCM data, or the reason given when decoding
 * is refused. Good input comes from committed tones and a WAV built in memory; damaged streams are
 * made by cutting or overwriting a good one. Refusals arrive as AudioClipError, and reasonOf()
 * turns that exception into a string the tests can search.
 */
#include "engine/audio/AudioDecoder.h"

#include "engine/audio/AudioClipError.h"
#include "engine/audio/VorbisDecoder.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

using engine::audio::AudioClipError;
using engine::audio::AudioDecoder;
using engine::audio::PcmData;
using engine::audio::SampleFormat;
using engine::audio::VorbisDecoder;

std::filesystem::path dataFile(const char* name) {
    return std::filesystem::path(CLIMB_SOURCE_DIR) / "tests/engine/audio/data" / name;
}

std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns the reason of the expected refusal and checks that the error carries the given source
// name. If decoding succeeds, ADD_FAILURE records it without leaving the function, because gtest's
// fatal checks cannot be used where a value is returned.
std::string reasonOf(std::vector<std::uint8_t> bytes, const char* source) {
    try {
        AudioDecoder::decode(bytes, source);
    } catch (const AudioClipError& error) {
        EXPECT_EQ(error.source(), source);
        return error.reason();
    }
    ADD_FAILURE() << "decoded " << source;
    return {};
}

struct OggCase {
    const char* file;
    int channels;
    int frequency;
    std::int64_t frames;
};

class OggDecode : public ::testing::TestWithParam<OggCase> {};

// The files are sine tones made with sox (see data/README.md).
TEST_P(OggDecode, DecodesTheCommittedTone) {
    const OggCase& c = GetParam();
    PcmData pcm = AudioDecoder::decodeFile(dataFile(c.file));
    EXPECT_EQ(pcm.channels, c.channels);
    EXPECT_EQ(pcm.frequency, c.frequency);
    EXPECT_EQ(pcm.format, SampleFormat::Int16);
    // Frames count once for all channels, so the stereo file's 5512 is not doubled.
    EXPECT_EQ(pcm.sampleCount(), c.frames);
    // For the mono tone 11025 / 22050 gives 0.5 s.
    EXPECT_NEAR(pcm.length(), static_cast<double>(c.frames) / c.frequency, 1e-9);
    // A half-scale sine, not silence.
    auto [low, high] = std::minmax_element(pcm.int16.begin(), pcm.int16.end());
    // Half of the 16-bit range peaks near 16384; 12000 leaves room for what lossy coding changes.
    EXPECT_GT(*high, 12000);
    EXPECT_LT(*low, -12000);
}

INSTANTIATE_TEST_SUITE_P(Files, OggDecode,
                         ::testing::Values(OggCase{"tone-mono.ogg", 1, 22050, 11025},
                                           OggCase{"tone-stereo.ogg", 2, 22050, 5512}));

TEST(OggDecode, RefusesDamagedStreams) {
    std::vector<std::uint8_t> good = readAll(dataFile("tone-mono.ogg"));
    ASSERT_TRUE(VorbisDecoder::looksLikeOgg(good));

    std::vector<std::uint8_t> scrambled = good;
    // The first four bytes stay, so the stream still opens with the Ogg page mark and the damage
    // lies behind it.
    std::fill(scrambled.begin() + 4, scrambled.begin() + 200, std::uint8_t{0x5A});
    std::vector<std::uint8_t> damaged[] = {
        {good.begin(), good.begin() + 60},              // cut inside the headers
        {good.begin(), good.begin() + good.size() / 2}, // cut inside the audio
        scrambled,
    };
    for (const auto& bytes : damaged) {
        std::string reason = reasonOf(bytes, "damaged.ogg");
        EXPECT_TRUE(reason.find("corrupt") != std::string::npos ||
                    reason.find("truncated") != std::string::npos)
            << reason;
    }
}

// Both source names carry the other format's extension, so choosing by name would fail.
TEST(AudioDecoder, PicksTheDecoderFromTheContentNotTheName) {
    engine::audio::testing::WavLayout layout;
    layout.samples = engine::audio::testing::int16Bytes({5, 6});
    PcmData wav = AudioDecoder::decode(engine::audio::testing::wavBytes(layout), "looks.ogg");
    EXPECT_EQ(wav.sampleCount(), 2);

    PcmData ogg = AudioDecoder::decode(readAll(dataFile("tone-mono.ogg")), "looks.wav");
    EXPECT_EQ(ogg.frequency, 22050);
}

TEST(AudioDecoder, NamesUnknownDataAndMissingFiles) {
    EXPECT_NE(reasonOf({'I', 'D', '3', 4, 0, 0}, "song.mp3").find("unknown format"),
              std::string::npos);
    EXPECT_NE(reasonOf({}, "empty.wav").find("no data"), std::string::npos);

    std::filesystem::path missing = dataFile("missing.wav");
    try {
        AudioDecoder::decodeFile(missing);
        // Reached only if nothing was thrown; a missing file must raise the same error type as bad
        // data.
        FAIL();
    } catch (const AudioClipError& error) {
        EXPECT_EQ(error.source(), missing.string());
        EXPECT_NE(error.reason().find("cannot open"), std::string::npos);
    }
}

} // namespace
