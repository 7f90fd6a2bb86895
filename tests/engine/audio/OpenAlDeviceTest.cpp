/*
 * Runs the OpenAL device for real, once on the machine's default output and otherwise on a
 * loopback device that renders into memory. The loopback tests start a voice, move time on with
 * mix() and judge the peak of each channel. Changed parameters on a running voice are read through
 * settle() instead. Where no device can be opened, the tests are skipped and do not fail.
 */
#include "engine/audio/OpenAlDevice.h"

#include "tests/engine/audio/AudioBackends.h"
#include "tests/engine/audio/AudioTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using engine::audio::BufferHandle;
using engine::audio::OpenAlDevice;
using engine::audio::PcmData;
using engine::audio::SampleFormat;
using engine::audio::VoiceHandle;
using engine::audio::VoiceParams;
using engine::audio::VoiceState;
using engine::audio::testing::kTestFrequency;
using engine::audio::testing::tone;

// Only where there is a sound output; CI machines have none.
TEST(OpenAlDefaultDevice, PlaysAndStopsAVoiceWhenAnOutputExists) {
    std::string failure;
    auto device = OpenAlDevice::openDefault(failure);
    if (!device) {
        GTEST_SKIP() << "no OpenAL output here: " << failure;
    }
    EXPECT_FALSE(device->isLoopback());
    EXPECT_FALSE(device->deviceName().empty());
    BufferHandle buffer = device->createBuffer(tone(0.5));
    VoiceHandle voice = device->createVoice();
    ASSERT_NE(buffer, 0u);
    ASSERT_NE(voice, 0u);
    device->setBuffer(voice, buffer);
    // The first field is the voice's gain, kept low here because this test is heard on a real
    // output.
    device->setParams(voice, VoiceParams{0.05f});
    device->play(voice);
    EXPECT_EQ(device->state(voice), VoiceState::Playing);
    device->pause(voice);
    EXPECT_EQ(device->state(voice), VoiceState::Paused);
    device->stop(voice);
    EXPECT_EQ(device->state(voice), VoiceState::Stopped);
    // The voice goes first, because OpenAL refuses to delete a buffer that is still attached to a
    // source.
    device->destroyVoice(voice);
    device->destroyBuffer(buffer);
}

struct Levels {
    float left = 0.0f;
    float right = 0.0f;
    float peak() const { return std::max(left, right); }
};

// Mixes into memory: every advance() renders exactly that much sound.
class OpenAlLoopback : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failure;
        device_ = OpenAlDevice::openLoopback(kTestFrequency, failure);
        if (!device_) {
            // A skip in SetUp keeps the test body from running, so the tests may use device_
            // without checking it.
            GTEST_SKIP() << "no OpenAL loopback: " << failure;
        }
    }

    // Sets the parameters before play, so the first mix already has the wanted gain and position
    // and needs no settling.
    VoiceHandle start(const PcmData& pcm, VoiceParams params = {}) {
        BufferHandle buffer = device_->createBuffer(pcm);
        VoiceHandle voice = device_->createVoice();
        // These cannot be ASSERT macros, which need a function returning void.
        EXPECT_NE(buffer, 0u);
        EXPECT_NE(voice, 0u);
        device_->setBuffer(voice, buffer);
        device_->setParams(voice, params);
        device_->play(voice);
        return voice;
    }

    // Peak level of each channel over one 0.1 s mix. OpenAL glides to new gains over the
    // whole next mix, so a level is only read one mix after a change (see settle()).
    Levels mix() {
        device_->advance(0.1f);
        auto samples = device_->lastMix();
        // A tenth of a second of interleaved stereo: kTestFrequency / 10 frames of two samples
        // each.
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(kTestFrequency / 10 * 2));
        Levels levels;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            levels.left = std::max(levels.left, std::abs(samples[i]));
            levels.right = std::max(levels.right, std::abs(samples[i + 1]));
        }
        return levels;
    }

    // Throws away the mix that glides to the new gain and returns the next one, so each call uses
    // up 0.2 s of the sound.
    Levels settle() {
        mix();
        return mix();
    }

    std::unique_ptr<OpenAlDevice> device_;
};

TEST_F(OpenAlLoopback, MixesInt16AndFloatClipsAudibly) {
    // Built by hand because tone() makes only 16-bit samples.
    PcmData floats;
    floats.frequency = kTestFrequency;
    floats.channels = 2;
    floats.format = SampleFormat::Float32;
    for (int i = 0; i < kTestFrequency; ++i) {
        float s = 0.4f * std::sin(0.3f * static_cast<float>(i));
        floats.float32.insert(floats.float32.end(), {s, s});
    }
    for (const PcmData& pcm : {tone(1.0), tone(1.0, 2), floats}) {
        VoiceHandle voice = start(pcm);
        EXPECT_GT(mix().peak(), 0.05f);
        device_->stop(voice);
        // A stop needs no settling: the very next mix must be silent.
        EXPECT_LT(mix().peak(), 1e-6f);
    }
}

TEST_F(OpenAlLoopback, VoiceAndMasterGainSilence) {
    VoiceHandle voice = start(tone(1.0), VoiceParams{0.0f});
    EXPECT_LT(mix().peak(), 1e-6f);
    // Time moves on for a voice with zero gain too, so it can become audible later at the right
    // place.
    EXPECT_NEAR(device_->position(voice), 0.1, 1e-9); // silent, still running

    device_->setParams(voice, VoiceParams{1.0f});
    EXPECT_GT(settle().peak(), 0.05f);
    // The voice keeps its own gain of 1, so the silence must come from the master gain. Only 0.5 s
    // of the 1 s tone is used by the end, so it is not the clip running out.
    device_->setMasterGain(0.0f);
    EXPECT_LT(settle().peak(), 1e-6f);
}

TEST_F(OpenAlLoopback, PlacesSoundsInTheListenersAxes) {
    struct Case {
        engine::math::Vector3 position;
        bool louderRight;
    };
    for (Case c : {Case{{4, 0, 0}, true}, Case{{-4, 0, 0}, false}}) {
        VoiceParams params;
        params.position = c.position;
        // The tone has to be mono, since OpenAL does not place multi-channel buffers in space.
        VoiceHandle voice = start(tone(1.0), params);
        Levels levels = mix();
        // The two checks together demand a clear winner: equal levels give false in both, and one
        // of them then fails.
        EXPECT_EQ(levels.right > levels.left * 1.2f, c.louderRight)
            << levels.left << " / " << levels.right;
        EXPECT_EQ(levels.left > levels.right * 1.2f, !c.louderRight);
        device_->stop(voice);
    }

    // Far away, the sound fades with distance.
    VoiceParams near;
    near.position = {0, 0, 1};
    VoiceParams far = near;
    far.position = {0, 0, 20};
    VoiceHandle voice = start(tone(1.0), near);
    // A single mix is enough here because the voice started at this position; the move below needs
    // settle().
    float nearPeak = mix().peak();
    device_->setParams(voice, far);
    EXPECT_LT(settle().peak(), nearPeak * 0.2f);
}

TEST_F(OpenAlLoopback, SeekingMovesThePlayPosition) {
    VoiceHandle voice = start(tone(1.0));
    device_->seek(voice, 0.5);
    // The new position shows at once, before anything has been mixed.
    EXPECT_NEAR(device_->position(voice), 0.5, 1e-9);
    mix();
    EXPECT_NEAR(device_->position(voice), 0.6, 1e-9);
    // The refused seek neither clamps nor wraps; the voice stays where it was.
    device_->seek(voice, 5.0); // past the end: refused
    EXPECT_NEAR(device_->position(voice), 0.6, 1e-9);
}

} // namespace
