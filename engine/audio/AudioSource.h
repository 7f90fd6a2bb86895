#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/PlaybackState.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"

namespace engine::audio {

// A sound player on a scene object: plays its clip through the current audio system, placed
// at the object's position when spatialBlend is above 0.
//
// States of the main clip:
//   stopped --play()--> playing --pause()--> paused --unPause()--> playing --stop()--> stopped
//   - play() starts the clip from the beginning, whatever the state (so it restarts a playing
//     or paused clip).
//   - pause() acts only while playing, unPause() only while paused.
//   - Reaching the end of the clip without loop stops the source (isPlaying() false, time 0)
//     on the frame the clip runs out; with loop, time wraps around and playback goes on.
//   - Changing the clip stops the source.
//   - Disabling the component or deactivating its object stops it (main clip and one-shots);
//     enabling it again plays the clip from the start when playOnEnable is set, and otherwise
//     leaves it stopped. Playing a disabled source is refused with a warning.
// One-shots (playOneShot) are extra voices on the same source: they take the source's volume
// (times their own scale), mute, pitch and position, stop with stop() and follow pause() and
// unPause(), but never change the main clip, its state or time().
class AudioSource : public core::Component {
public:
    CLIMB_REFLECTED(AudioSource);

    AudioSource() = default;
    ~AudioSource() override;

    // Read every frame by the audio system, so they can be set at any time.
    float volume = 1.0f; // 0..1
    float pitch = 1.0f;  // playback rate, 0..3 (negative values act as 0: no reverse play)
    bool loop = false;
    bool mute = false;                // silences the source; time keeps running
    float spatialBlend = 0.0f;        // 0 = flat (no panning or distance), 1 = placed in the world
    float minDistance = 1.0f;         // full volume up to here
    float maxDistance = 500.0f;       // no further fading beyond here
    bool playOnEnable = false;        // play the clip whenever the component is enabled
    bool ignoreListenerPause = false; // keeps playing through AudioListener::setPause(true)

    const object::Ref<AudioClip>& clip() const { return clip_; }
    void setClip(object::Ref<AudioClip> clip);

    void play();
    void pause();
    void unPause();
    void resume() { unPause(); }
    void stop();
    void playOneShot(object::Ref<AudioClip> clip, float volumeScale = 1.0f);

    PlaybackState state() const { return state_; }
    bool isPlaying() const { return state_ == PlaybackState::Playing; }
    bool isPaused() const { return state_ == PlaybackState::Paused; }
    // Seconds into the main clip; 0 while stopped. setTime() seeks a playing or paused clip
    // (clamped into the clip) and does nothing while stopped.
    double time() const;
    void setTime(double seconds);

    // The device voice of the main clip (0 while stopped); for backends and tests.
    VoiceHandle voice() const { return voice_; }
    int oneShotsPlaying() const { return oneShots_; }

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

private:
    friend class AudioSystem;

    bool canPlay(const char* what, const AudioClip* clip) const;
    void stopEverything();

    object::Ref<AudioClip> clip_;
    PlaybackState state_ = PlaybackState::Stopped;
    VoiceHandle voice_ = 0;
    object::ObjectId playingClip_;
    int oneShots_ = 0;
};

} // namespace engine::audio
