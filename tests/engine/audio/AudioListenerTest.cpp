/*
 * Checks what the listener does to sound: the master volume, the placing of sources relative to
 * the ear, and the choice of ear when there are several. Sources and listeners are placed in the
 * world, a frame is run so that the audio system pushes new parameters, and the null device is
 * then asked what it received. The last test builds an engine by hand to cover the time before an
 * audio system exists.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioListener;
using engine::audio::AudioSource;
using engine::audio::AudioSystem;
using engine::audio::NullDevice;
using engine::audio::testing::tone;
using engine::core::SceneObject;
using engine::log::Severity;
using engine::math::Quaternion;
using engine::math::Vector3;

// Compares with a small tolerance, since turning by a quaternion leaves rounding errors where
// exact zeros are expected.
void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class AudioListenerTest : public engine::audio::testing::AudioFixture {
protected:
    // The object is placed before the component is added, so the listener is enabled where it
    // belongs.
    AudioListener& listener(const char* name, Vector3 position, float yawDegrees = 0.0f) {
        SceneObject& object = SceneObject::create(name);
        object.transform().setPositionAndRotation(position, Quaternion::euler(0, yawDegrees, 0));
        return object.addComponent<AudioListener>();
    }
    // Looping keeps the one-second tone playing, so the source still has a voice however many
    // frames a test runs.
    AudioSource& playing(Vector3 position, float spatialBlend) {
        AudioSource& s = makeSource("speaker", &AudioClip::create("clip", tone(1.0)));
        s.transform().setPosition(position);
        s.spatialBlend = spatialBlend;
        s.loop = true;
        s.play();
        return s;
    }
    // Gives the position sent to the device, in the listener's axes, not the source's place in the
    // world. The source must hold a voice.
    Vector3 heardAt(const AudioSource& s) { return device_.voice(s.voice()).params.position; }
};

TEST_F(AudioListenerTest, MasterVolumeIsClampedAndReachesTheDevice) {
    AudioListener::setVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    EXPECT_FLOAT_EQ(device_.masterGain(), 0.5f);
    AudioListener::setVolume(1.5f);
    EXPECT_FLOAT_EQ(device_.masterGain(), 1.0f);
    AudioListener::setVolume(-2.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FLOAT_EQ(device_.masterGain(), 0.0f);

    // The source's own gain is not scaled by it: the device applies the master gain once.
    AudioSource& s = playing({}, 0.0f);
    s.volume = 0.8f;
    frames(1);
    EXPECT_FLOAT_EQ(device_.voice(s.voice()).params.gain, 0.8f);
}

TEST_F(AudioListenerTest, SoundsArePlacedInTheListenersOwnAxes) {
    // Turned 90 degrees about y, the listener faces world +x.
    AudioListener& ear = listener("ear", {0, 0, 10}, 90.0f);
    expectNear(ear.transform().forward(), {1, 0, 0});
    // From the ear at (0, 0, 10) this source is offset by (5, 0, 0), straight along its forward
    // axis, and so arrives as (0, 0, 5). The next one is offset by (0, 2, 5) and arrives as (-5,
    // 2, 0).
    AudioSource& ahead = playing({5, 0, 10}, 1.0f);
    AudioSource& worldForward = playing({0, 2, 15}, 1.0f);
    AudioSource& flat = playing({5, 0, 10}, 0.0f);
    // The blend scales the offset: 0 puts the sound at the ear, 0.5 turns the 5 units ahead into
    // 2.5.
    AudioSource& half = playing({5, 0, 10}, 0.5f);
    frames(1);
    expectNear(heardAt(ahead), {0, 0, 5});
    expectNear(heardAt(worldForward), {-5, 2, 0}); // on the listener's left
    expectNear(heardAt(flat), {0, 0, 0});
    expectNear(heardAt(half), {0, 0, 2.5f});

    ahead.transform().setPosition({0, 0, 10}); // moves into the listener's head
    frames(1);
    expectNear(heardAt(ahead), {0, 0, 0});
}

TEST_F(AudioListenerTest, TheEarliestEnabledListenerIsUsedAndASecondOneWarns) {
    AudioSource& s = playing({10, 0, 0}, 1.0f);
    frames(1);
    expectNear(heardAt(s), {10, 0, 0}); // no listener: the ear sits at the origin

    AudioListener& first = listener("first", {4, 0, 0});
    engine::log::ScopedLogCapture log;
    AudioListener& second = listener("second", {10, 0, 0});
    EXPECT_TRUE(log.contains(Severity::Warning, "2 audio listeners"));
    EXPECT_EQ(audio_.listener(), &first);
    frames(1);
    expectNear(heardAt(s), {6, 0, 0});

    // The second listener takes over at once, without a frame. It stands at x = 10 like the
    // source, so the offset falls from 6 to 0.
    first.setEnabled(false);
    EXPECT_EQ(audio_.listener(), &second);
    frames(1);
    expectNear(heardAt(s), {0, 0, 0});
}

// Listeners enabled before the audio system exists are found when it starts.
TEST(AudioListenerWithoutSystem, StaticsHaveDefaultsAndListenersAreFoundLater) {
    // Made without the fixture, so that no audio system is attached yet.
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
    engine.world().scenes().createScene("T");
    auto& ear = SceneObject::create("ear").addComponent<AudioListener>();

    engine::log::ScopedLogCapture log;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    AudioListener::setVolume(0.3f);
    // Reading volume and pause falls back to defaults; the three calls together may log just one
    // warning.
    EXPECT_EQ(log.count(Severity::Warning), 1u);

    AudioSystem audio(engine.world(), std::make_unique<NullDevice>());
    EXPECT_EQ(audio.listener(), &ear);
}

} // namespace
