/*
 * Exercises audio sources at two levels. Tables of steps and the one-shot tests run on both the
 * null device and the OpenAL loopback, so that state, playback time and voice use must agree
 * between them. The remaining tests use the null device alone and look at what it was sent: gain,
 * pitch, looping and live buffers. Time moves in frames of 0.1 s, and the expected times are
 * multiples of that, scaled by pitch and wrapped at the clip's end when looping.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/LogCapture.h"
#include "tests/engine/audio/AudioBackends.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace {

using engine::audio::AudioClip;
using engine::audio::AudioListener;
using engine::audio::AudioSource;
using engine::audio::AudioSystem;
using engine::audio::PlaybackState;
using engine::audio::testing::Backend;
using engine::audio::testing::backendName;
using engine::audio::testing::openBackend;
using engine::audio::testing::tone;
using engine::core::SceneObject;
using engine::log::Severity;

// In seconds. It is less than one sample at the loopback's 8000 Hz, which lasts 0.000125 s, so a
// backend that is a single sample off fails.
constexpr double kTimeTolerance = 1e-4;

// Runs one engine with an audio system on the backend under test. Every frame is 0.1 s.
class AudioBackendFixture : public engine::testing::EngineFixture {
protected:
    // Call it from SetUp. GTEST_SKIP only leaves this function, with audio_ still null; it is the
    // skip during SetUp that keeps the test body from running.
    void openAudio(Backend backend) {
        std::string failure;
        auto device = openBackend(backend, failure);
        if (!device) {
            GTEST_SKIP() << backendName(backend) << " unavailable: " << failure;
        }
        audio_ = &AudioSystem::attach(engine_.world(), std::move(device));
    }

    AudioClip& clip(double seconds, const char* name = "clip") {
        return AudioClip::create(name, tone(seconds));
    }

    // On an object that starts inactive, so the component's enable step sees its settings.
    AudioSource& source(AudioClip& clip, bool loop = false, float pitch = 1.0f,
                        bool playOnEnable = false) {
        SceneObject& object = SceneObject::create("player");
        object.setActive(false);
        auto& s = object.addComponent<AudioSource>();
        s.setClip(&clip);
        s.loop = loop;
        s.pitch = pitch;
        s.playOnEnable = playOnEnable;
        // The enable step runs here, so with playOnEnable the source is already playing when it is
        // returned, before any frame has passed.
        object.setActive(true);
        return s;
    }

    // Not owned. Null until openAudio has succeeded.
    AudioSystem* audio_ = nullptr;
};

// --- the state machine, on both backends -----------------------------------------------------

enum class Act {
    None,
    Play,
    Pause,
    UnPause,
    Stop,
    Mute,
    Disable,
    Enable,
    Deactivate,
    Activate,
    PauseAll,
    UnPauseAll,
};

// One act, the frames that follow it, and the state and playback time in seconds expected after
// those frames. Zero frames checks the effect of the act itself.
struct Step {
    Act act;
    int frames; // run after the act
    PlaybackState state;
    double time;
};

struct StateCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    double clipSeconds;
    bool loop;
    float pitch;
    bool playOnEnable;
    std::vector<Step> steps;
    // Warnings expected over the whole case, not per step. It comes last so that cases without any
    // can leave it out.
    int warnings = 0;
};

constexpr auto kStopped = PlaybackState::Stopped;
constexpr auto kPlaying = PlaybackState::Playing;
constexpr auto kPaused = PlaybackState::Paused;

// With frames of 0.1 s, LoopWrapsTime plays 0.3 s of a 0.25 s clip and so stands at 0.05, then at
// 0.15. PitchTwoEndsTwiceAsFast moves 0.2 per frame: one frame fits into 0.35, the second would
// reach 0.4, so the source stops and its time returns to 0. In ListenerPauseHoldsPlayingSources
// the global pause leaves the state at playing while time stands still; a source paused by itself
// in the meantime stays paused when the global pause ends.
const StateCase kStateCases[] = {
    {"EndWithoutLoopStops",
     0.25,
     false,
     1.0f,
     false,
     {{Act::Play, 2, kPlaying, 0.2}, {Act::None, 1, kStopped, 0.0}}},
    {"LoopWrapsTime",
     0.25,
     true,
     1.0f,
     false,
     {{Act::Play, 3, kPlaying, 0.05}, {Act::None, 1, kPlaying, 0.15}}},
    {"PitchOneRunsTheWholeClip",
     0.35,
     false,
     1.0f,
     false,
     {{Act::Play, 3, kPlaying, 0.3}, {Act::None, 1, kStopped, 0.0}}},
    {"PitchTwoEndsTwiceAsFast",
     0.35,
     false,
     2.0f,
     false,
     {{Act::Play, 1, kPlaying, 0.2}, {Act::None, 1, kStopped, 0.0}}},
    {"PauseHoldsTimeUntilUnPause",
     1.0,
     false,
     1.0f,
     false,
     {{Act::Play, 1, kPlaying, 0.1},
      {Act::Pause, 2, kPaused, 0.1},
      {Act::UnPause, 1, kPlaying, 0.2},
      {Act::Stop, 1, kStopped, 0.0},
      {Act::Play, 1, kPlaying, 0.1}}},
    {"PlayRestartsFromAnyState",
     1.0,
     false,
     1.0f,
     false,
     {{Act::Play, 2, kPlaying, 0.2},
      {Act::Play, 1, kPlaying, 0.1},
      {Act::Pause, 1, kPaused, 0.1},
      {Act::Play, 1, kPlaying, 0.1}}},
    {"PauseAndUnPauseWhileStoppedDoNothing",
     1.0,
     false,
     1.0f,
     false,
     {{Act::Pause, 1, kStopped, 0.0},
      {Act::UnPause, 1, kStopped, 0.0},
      {Act::Play, 1, kPlaying, 0.1},
      {Act::UnPause, 1, kPlaying, 0.2}}},
    {"MuteKeepsTimeRunning",
     0.25,
     false,
     1.0f,
     false,
     {{Act::Play, 0, kPlaying, 0.0}, {Act::Mute, 2, kPlaying, 0.2}, {Act::None, 1, kStopped, 0.0}}},
    {"DisablingStopsAndEnablingDoesNotResume",
     1.0,
     false,
     1.0f,
     false,
     {{Act::Play, 1, kPlaying, 0.1},
      {Act::Disable, 1, kStopped, 0.0},
      {Act::Enable, 1, kStopped, 0.0}}},
    {"DeactivationStopsAndPlayOnEnableStartsOver",
     1.0,
     false,
     1.0f,
     true,
     {{Act::None, 2, kPlaying, 0.2},
      {Act::Deactivate, 1, kStopped, 0.0},
      {Act::Activate, 1, kPlaying, 0.1}}},
    {"PlayingADisabledSourceIsRefused",
     1.0,
     false,
     1.0f,
     false,
     {{Act::Disable, 0, kStopped, 0.0}, {Act::Play, 1, kStopped, 0.0}},
     1},
    {"ListenerPauseHoldsPlayingSources",
     1.0,
     false,
     1.0f,
     false,
     {{Act::Play, 1, kPlaying, 0.1},
      {Act::PauseAll, 2, kPlaying, 0.1},
      {Act::Pause, 1, kPaused, 0.1},
      {Act::UnPauseAll, 1, kPaused, 0.1},
      {Act::UnPause, 1, kPlaying, 0.2}}},
};

class AudioSourceStates : public AudioBackendFixture,
                          public ::testing::WithParamInterface<std::tuple<Backend, StateCase>> {
protected:
    void SetUp() override { openAudio(std::get<0>(GetParam())); }
};

// Disable and Enable switch the component, Deactivate and Activate the whole object. PauseAll and
// UnPauseAll go through the listener's static pause and do not touch s directly.
void apply(Act act, AudioSource& s) {
    switch (act) {
    case Act::None:
        break;
    case Act::Play:
        s.play();
        break;
    case Act::Pause:
        s.pause();
        break;
    case Act::UnPause:
        s.unPause();
        break;
    case Act::Stop:
        s.stop();
        break;
    case Act::Mute:
        s.mute = true;
        break;
    case Act::Disable:
        s.setEnabled(false);
        break;
    case Act::Enable:
        s.setEnabled(true);
        break;
    case Act::Deactivate:
        s.sceneObject().setActive(false);
        break;
    case Act::Activate:
        s.sceneObject().setActive(true);
        break;
    case Act::PauseAll:
        AudioListener::setPause(true);
        break;
    case Act::UnPauseAll:
        AudioListener::setPause(false);
        break;
    }
}

TEST_P(AudioSourceStates, FollowsTheSteps) {
    const StateCase& c = std::get<1>(GetParam());
    // Started before the source is made, so warnings from its enable step would count too.
    engine::log::ScopedLogCapture log;
    AudioSource& s = source(clip(c.clipSeconds), c.loop, c.pitch, c.playOnEnable);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        apply(step.act, s);
        // Also runs for zero frames, where the checks below see the state right after the act.
        frames(step.frames);
        EXPECT_EQ(s.state(), step.state);
        EXPECT_EQ(s.isPlaying(), step.state == kPlaying);
        EXPECT_NEAR(s.time(), step.time, kTimeTolerance);
        // Voice 0 means none. A paused source keeps its voice, as it has to continue from the same
        // place; a stopped one must have given it back.
        EXPECT_EQ(s.voice() != 0, step.state != kStopped);
    }
    EXPECT_EQ(log.count(Severity::Warning), static_cast<std::size_t>(c.warnings));
    // Asks the system as well as the source, so a voice that was left behind when playback ended
    // or restarted shows up here.
    EXPECT_EQ(audio_->voicesInUse(), s.isPlaying() || s.isPaused() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceStates,
                         ::testing::Combine(::testing::Values(Backend::Null,
                                                              Backend::OpenAlLoopback),
                                            ::testing::ValuesIn(kStateCases)),
                         [](const auto& param) {
                             // Gives names such as Null_LoopWrapsTime, so a failure tells which
                             // backend went wrong.
                             return std::string(backendName(std::get<0>(param.param))) + "_" +
                                    std::get<1>(param.param).name;
                         });

// --- one-shots, on both backends -------------------------------------------------------------

class AudioSourceOneShots : public AudioBackendFixture,
                            public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override { openAudio(GetParam()); }
};

TEST_P(AudioSourceOneShots, PlayBesideTheMainClipWithoutTouchingIt) {
    // The shots start after the first frame. At 0.15 s they outlast one more frame (0.1) and are
    // over after the second (0.2).
    AudioClip& shot = clip(0.15, "shot");
    AudioSource& s = source(clip(1.0), true);
    s.play();
    frames(1);
    s.playOneShot(&shot);
    s.playOneShot(&shot, 0.5f);
    // One-shots count from the moment they are started, and a second one of the same clip plays
    // beside the first instead of replacing it.
    EXPECT_EQ(s.oneShotsPlaying(), 2);
    EXPECT_NEAR(s.time(), 0.1, kTimeTolerance);

    frames(1);
    EXPECT_EQ(s.oneShotsPlaying(), 2);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.2, kTimeTolerance);

    frames(1); // the one-shots ran out, the main clip goes on
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.3, kTimeTolerance);
    // The finished one-shots have returned their voices; what is left belongs to the main clip.
    EXPECT_EQ(audio_->voicesInUse(), 1);
}

TEST_P(AudioSourceOneShots, FollowPauseAndStopOfTheirSource) {
    AudioClip& shot = clip(0.25, "shot");
    AudioSource& s = source(clip(1.0));
    s.playOneShot(&shot); // a one-shot needs no main clip playing
    EXPECT_EQ(s.state(), PlaybackState::Stopped);
    frames(1);

    s.pause(); // holds the one-shot though the main clip is stopped
    // Five frames are 0.5 s, twice the length of the shot, so it would be gone if the pause did
    // not hold it.
    frames(5);
    EXPECT_EQ(s.oneShotsPlaying(), 1);
    s.unPause();
    frames(1);
    EXPECT_EQ(s.oneShotsPlaying(), 1);
    frames(1); // 0.1 + 0.2 of 0.25 s
    EXPECT_EQ(s.oneShotsPlaying(), 0);

    s.play();
    s.playOneShot(&shot);
    // Stop ends the main clip and the one-shots together and frees their voices at once; no frame
    // is run before the checks.
    s.stop();
    EXPECT_EQ(s.oneShotsPlaying(), 0);
    EXPECT_EQ(audio_->voicesInUse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourceOneShots,
                         ::testing::Values(Backend::Null, Backend::OpenAlLoopback),
                         [](const auto& param) { return backendName(param.param); });

// --- null-device details ---------------------------------------------------------------------

class AudioSourceTest : public engine::audio::testing::AudioFixture {};

TEST_F(AudioSourceTest, PushesVolumeMutePitchAndLoopToItsVoiceEveryFrame) {
    AudioSource& s = makeSource("player", &AudioClip::create("clip", tone(1.0)));
    s.volume = 0.6f;
    s.play();
    // Taken by reference so that the checks below see each later push. It is meaningful while the
    // source holds this same voice.
    const auto& voice = device_.voice(s.voice());
    // The volume reaches the voice with play itself, before the first frame, so a sound does not
    // start at a wrong level.
    EXPECT_FLOAT_EQ(voice.params.gain, 0.6f);

    s.volume = 1.7f; // clamped
    s.pitch = 5.0f;  // clamped
    s.loop = true;
    // Changed fields are plain values until a frame passes them on to the voice.
    frames(1);
    EXPECT_FLOAT_EQ(voice.params.gain, 1.0f);
    EXPECT_FLOAT_EQ(voice.params.pitch, AudioSystem::kMaxPitch);
    EXPECT_TRUE(voice.params.looping);

    s.mute = true;
    s.pitch = -1.0f; // no reverse play: holds still
    frames(1);
    EXPECT_FLOAT_EQ(voice.params.gain, 0.0f);
    EXPECT_FLOAT_EQ(voice.params.pitch, 0.0f);
    // Pitch 0 stops the clock of the voice without stopping the source, so the time must be
    // exactly equal after two more frames.
    double held = s.time();
    frames(2);
    EXPECT_DOUBLE_EQ(s.time(), held);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsAndSeekingStaysInsideTheClip) {
    AudioClip& first = AudioClip::create("first", tone(1.0));
    AudioSource& s = makeSource("player", &first);
    s.play();
    s.setTime(0.5);
    EXPECT_NEAR(s.time(), 0.5, kTimeTolerance);
    // A seek past the end lands just before it, between 0.99 and 1.0, and one before the start
    // lands on 0. Neither ends playback: the source is still playing below.
    s.setTime(7.0);
    EXPECT_LT(s.time(), 1.0);
    EXPECT_GT(s.time(), 0.99);
    s.setTime(-3.0);
    EXPECT_DOUBLE_EQ(s.time(), 0.0);

    s.setClip(&first); // the same clip: nothing happens
    EXPECT_TRUE(s.isPlaying());
    // A different clip stops playback even though it has the same length; the caller has to play
    // again.
    s.setClip(&AudioClip::create("second", tone(1.0)));
    EXPECT_FALSE(s.isPlaying());
    s.setTime(0.5); // stopped: ignored
    EXPECT_DOUBLE_EQ(s.time(), 0.0);
}

TEST_F(AudioSourceTest, PlayingWithoutAClipOrWithAnEmptyOneWarnsAndStaysStopped) {
    engine::log::ScopedLogCapture log;
    AudioSource& s = makeSource("speaker");
    s.play();
    // A sample rate and a channel count but no samples: a valid clip object with nothing to play.
    s.setClip(&AudioClip::create("silence", engine::audio::PcmData{8000, 1}));
    s.play();
    s.playOneShot(nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio_.voicesInUse(), 0);
    // One warning for each refused call: play without a clip, play with the empty clip, and a null
    // one-shot.
    ASSERT_EQ(log.count(Severity::Warning), 3u);
    EXPECT_TRUE(log.contains(Severity::Warning, "'speaker' has no clip"));
    EXPECT_TRUE(log.contains(Severity::Warning, "'silence' of 'speaker' holds no samples"));
}

TEST_F(AudioSourceTest, TimeScaleDoesNotSlowSound) {
    AudioSource& s = makeSource("player", &AudioClip::create("clip", tone(1.0)));
    // If sound followed the scaled time, two frames would give 0.05 s. The expected 0.2 s shows
    // that it runs on unscaled time.
    engine::time::Time::setTimeScale(0.25f);
    s.play();
    frames(2);
    EXPECT_NEAR(s.time(), 0.2, kTimeTolerance);
}

TEST_F(AudioSourceTest, IgnoringTheListenerPauseKeepsPlaying) {
    AudioClip& clip = AudioClip::create("clip", tone(1.0));
    AudioSource& menu = makeSource("menu", &clip);
    AudioSource& game = makeSource("game", &clip);
    menu.ignoreListenerPause = true;
    AudioListener::setPause(true);
    // Both sources start while the listener is already paused, so this covers starting under a
    // pause and not just being caught by one.
    menu.play();
    game.play(); // starts held
    frames(2);
    EXPECT_NEAR(menu.time(), 0.2, kTimeTolerance);
    EXPECT_DOUBLE_EQ(game.time(), 0.0);
    // A source held by the listener still counts as playing, so code that waits for a sound to end
    // does not take the pause for its end.
    EXPECT_TRUE(game.isPlaying());
    AudioListener::setPause(false);
    frames(1);
    EXPECT_NEAR(game.time(), 0.1, kTimeTolerance);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceOrItsClipFreesTheVoices) {
    AudioClip& clip = AudioClip::create("clip", tone(1.0));
    AudioSource& a = makeSource("a", &clip);
    AudioSource& b = makeSource("b", &clip);
    a.play();
    b.play();
    b.playOneShot(&clip);
    // One voice for a, one for b's main clip and one for b's one-shot; all three share the same
    // clip.
    EXPECT_EQ(audio_.voicesInUse(), 3);

    world().destroy(a.sceneObject());
    // The checks follow a frame, which gives the destruction time to take effect.
    frames(1);
    EXPECT_EQ(audio_.voicesInUse(), 2);

    // The clip goes while b is still using it twice. Main sound and one-shot must both end, and
    // the device must drop the sample buffer as well, or it would outlive its clip.
    world().destroy(clip);
    frames(1);
    EXPECT_FALSE(b.isPlaying());
    EXPECT_EQ(b.oneShotsPlaying(), 0);
    EXPECT_EQ(audio_.voicesInUse(), 0);
    EXPECT_EQ(device_.liveBuffers(), 0u);
}

} // namespace
