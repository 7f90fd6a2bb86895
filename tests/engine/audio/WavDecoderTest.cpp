/*
 * Feeds the WAV decoder files made by wavBytes and checks both what it accepts and how it refuses.
 * Good cases pair a layout with the format, frame count and samples that must come out. Bad cases
 * pair bytes with a fragment of the expected reason, and most are one valid default file with a
 * single thing changed, so each refusal can be traced to that change.
 */
#include "engine/audio/WavDecoder.h"

#include "engine/audio/AudioClipError.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::audio::AudioClipError;
using engine::audio::PcmData;
using engine::audio::SampleFormat;
using engine::audio::WavDecoder;
using engine::audio::testing::floatBytes;
using engine::audio::testing::int16Bytes;
using engine::audio::testing::wavBytes;
using engine::audio::testing::WavLayout;

struct GoodCase {
    const char* name;
    WavLayout layout;
    SampleFormat format;
    // Counts frames, not single values: six stereo values are 3 frames.
    std::int64_t frames;
    // One of these two lists is filled, to suit the format; the other stays empty and is compared
    // as well.
    std::vector<std::int16_t> int16;
    std::vector<float> float32;
};

WavLayout layout8Mono() {
    WavLayout s;
    s.bits = 8;
    // Each byte v becomes (v - 128) * 256, so 0 gives -32768, 128 gives 0, 64 gives -16384, and
    // 255 gives 32512, short of the 16-bit maximum.
    s.samples = {0, 128, 255, 64};
    return s;
}

WavLayout layout16Stereo() {
    WavLayout s;
    s.channels = 2;
    s.frequency = 22050;
    // Includes both ends of the 16-bit range, which must come through unchanged.
    s.samples = int16Bytes({-32768, 32767, 1, -1, 1000, -1000});
    return s;
}

WavLayout layoutFloatMono() {
    WavLayout s;
    s.formatCode = 3;
    s.bits = 32;
    s.frequency = 48000;
    s.samples = floatBytes({0.5f, -1.0f, 0.25f});
    return s;
}

// Keeps the 32 bits and 48000 Hz of the plain float layout, but moves the code 3 into subFormat,
// where the decoder has to look for it.
WavLayout layoutExtensibleFloatStereo() {
    WavLayout s = layoutFloatMono();
    s.formatCode = 0xFFFE;
    s.subFormat = 3;
    s.channels = 2;
    s.samples = floatBytes({0.5f, -0.5f, 1.0f, 0.0f});
    return s;
}

WavLayout layoutPaddedChunkAndPartialFrame() {
    WavLayout s;
    s.oddChunkBeforeData = true;
    s.samples = int16Bytes({7, -7});
    // Makes 5 data bytes at 2 bytes a frame, so 2 whole frames remain.
    s.samples.push_back(0x55); // half a frame: dropped
    return s;
}

class WavDecoderGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(WavDecoderGood, DecodesFormatAndSamples) {
    const GoodCase& c = GetParam();
    PcmData pcm = WavDecoder::decode(wavBytes(c.layout), "clip.wav");
    EXPECT_EQ(pcm.frequency, static_cast<int>(c.layout.frequency));
    EXPECT_EQ(pcm.channels, c.layout.channels);
    EXPECT_EQ(pcm.format, c.format);
    EXPECT_EQ(pcm.sampleCount(), c.frames);
    // Length is frames over frequency, independent of channels: 3 stereo frames at 22050 Hz last 3
    // / 22050 s.
    EXPECT_DOUBLE_EQ(pcm.length(), static_cast<double>(c.frames) / c.layout.frequency);
    // Comparing both lists also proves that the decoder leaves the one for the other format empty.
    EXPECT_EQ(pcm.int16, c.int16);
    EXPECT_EQ(pcm.float32, c.float32);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, WavDecoderGood,
    ::testing::Values(
        // 8-bit samples are unsigned around 128 and widen to 16 bits.
        GoodCase{"Pcm8Mono", layout8Mono(), SampleFormat::Int16, 4, {-32768, 0, 32512, -16384}, {}},
        GoodCase{"Pcm16Stereo",
                 layout16Stereo(),
                 SampleFormat::Int16,
                 3,
                 {-32768, 32767, 1, -1, 1000, -1000},
                 {}},
        GoodCase{
            "FloatMono", layoutFloatMono(), SampleFormat::Float32, 3, {}, {0.5f, -1.0f, 0.25f}},
        GoodCase{"ExtensibleFloatStereo",
                 layoutExtensibleFloatStereo(),
                 SampleFormat::Float32,
                 2,
                 {},
                 {0.5f, -0.5f, 1.0f, 0.0f}},
        GoodCase{"PaddedChunkAndPartialFrame",
                 layoutPaddedChunkAndPartialFrame(),
                 SampleFormat::Int16,
                 2,
                 {7, -7},
                 {}}),
    [](const auto& param) { return std::string(param.param.name); });

struct BadCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason; // a part of the expected reason
};

// Takes a plain function pointer, so only lambdas without captures fit. The samples are set before
// the change runs, which lets a case clear them.
std::vector<std::uint8_t> with(void (*change)(WavLayout&)) {
    WavLayout s;
    s.samples = int16Bytes({1, 2, 3, 4});
    change(s);
    return wavBytes(s);
}

// The whole file is 52 bytes: 12 of header, 24 of fmt chunk and 16 of data chunk. Keeping 30
// leaves 10 of the 16 fmt payload bytes. A value above 52 would add zeros instead of cutting.
std::vector<std::uint8_t> truncated(std::size_t keep) {
    std::vector<std::uint8_t> bytes = with([](WavLayout&) {});
    bytes.resize(keep);
    return bytes;
}

class WavDecoderBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(WavDecoderBad, RefusesWithFileNameAndReason) {
    const BadCase& c = GetParam();
    // Caught by hand and not with EXPECT_THROW, so the parts of the error can be checked one by
    // one.
    try {
        WavDecoder::decode(c.bytes, "sounds/broken.wav");
        FAIL() << "decoded a bad file";
    } catch (const AudioClipError& error) {
        EXPECT_EQ(error.source(), "sounds/broken.wav");
        // Only a fragment has to match, so the wording around it may change without breaking the
        // test.
        EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.reason();
        EXPECT_NE(std::string(error.what()).find("sounds/broken.wav"), std::string::npos);
    }
}

// Each fragment names the check that must fire. DataPastEnd claims 108 bytes where 8 follow, and
// BlockAlign claims 4 bytes a frame where mono 16-bit needs 2. DataBeforeFmt does contain a fmt
// chunk, but it comes too late to describe the data.
INSTANTIATE_TEST_SUITE_P(
    Headers, WavDecoderBad,
    ::testing::Values(
        BadCase{"NotRiff", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE"},
        BadCase{"TooShort", {'R', 'I', 'F', 'F'}, "not a RIFF/WAVE"},
        BadCase{"NoFmt", with([](WavLayout& s) { s.fmtChunk = false; }), "no fmt chunk"},
        BadCase{"NoData", with([](WavLayout& s) { s.dataChunk = false; }), "no data chunk"},
        BadCase{"DataBeforeFmt", with([](WavLayout& s) { s.dataFirst = true; }),
                "no fmt chunk before the data"},
        BadCase{"DataPastEnd", with([](WavLayout& s) { s.dataSizeDelta = 100; }),
                "runs past the end"},
        BadCase{"TruncatedInFmt", truncated(30), "runs past the end"},
        BadCase{"Adpcm", with([](WavLayout& s) { s.formatCode = 2; }), "encoding 2"},
        BadCase{"ExtensibleAdpcm", with([](WavLayout& s) {
                    // The reason must quote the code inside the extension, 2, and not the outer
                    // 0xFFFE.
                    s.formatCode = 0xFFFE;
                    s.subFormat = 2;
                }),
                "encoding 2"},
        BadCase{"Pcm24", with([](WavLayout& s) { s.bits = 24; }), "24-bit integer"},
        BadCase{"Float64", with([](WavLayout& s) {
                    s.formatCode = 3;
                    s.bits = 64;
                }),
                "64-bit float"},
        BadCase{"ThreeChannels", with([](WavLayout& s) { s.channels = 3; }), "3 channels"},
        BadCase{"NoChannels", with([](WavLayout& s) { s.channels = 0; }), "0 channels"},
        BadCase{"ZeroRate", with([](WavLayout& s) { s.frequency = 0; }), "sample rate"},
        BadCase{"HugeRate", with([](WavLayout& s) { s.frequency = 4'000'000'000u; }),
                "sample rate"},
        BadCase{"BlockAlign", with([](WavLayout& s) { s.blockAlignDelta = 2; }), "block size"},
        BadCase{"EmptyData", with([](WavLayout& s) { s.samples.clear(); }), "no samples"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
