/*
 * Keeps the playback state of a scene object's sound and hands the actual voice work to the
 * current audio system. Requests to play pass through canPlay() first, while stop(), disabling and
 * destruction all end in stopEverything(). The main clip is tracked by state_ and voice_,
 * one-shots only by a count, so each can be paused or stopped without the other.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine::audio {

// The clip is registered through its setter, so a change made by reflection also stops playback;
// the others are plain fields.
CLIMB_REFLECT(AudioSource) {
    type.base<core::Component>()
        .property("clip", &AudioSource::clip, &AudioSource::setClip)
        .field("volume", &AudioSource::volume)
        .attr("range", reflect::Range{0.0f, 1.0f})
        .field("pitch", &AudioSource::pitch)
        .attr("range", reflect::Range{0.0f, AudioSystem::kMaxPitch})
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .attr("range", reflect::Range{0.0f, 1.0f})
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .field("playOnEnable", &AudioSource::playOnEnable)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
}

AudioSource::~AudioSource() {
    // Normally already stopped by the disable step; a source must never outlive its voices.
    stopEverything();
}

void AudioSource::setClip(object::Ref<AudioClip> clip) {
    // Assigning the same clip again leaves its playback undisturbed.
    if (clip.id() == clip_.id()) {
        return;
    }
    clip_ = clip;
    if (voice_ != 0) {
        AudioSystem::current().releaseMain(*this);
    }
    state_ = PlaybackState::Stopped;
}

// Logs a warning for the first condition that fails. The null check has to come before empty(),
// and callers may dereference the clip and use the current system only after this returns true.
bool AudioSource::canPlay(const char* what, const AudioClip* clip) const {
    const std::string& owner = sceneObject().name();
    if (!isActiveAndEnabled()) {
        log::Log::warning("audio: cannot {} on the disabled audio source of '{}'", what, owner);
        return false;
    }
    if (AudioSystem::currentOrNull() == nullptr) {
        log::Log::warning("audio: no audio system is attached; '{}' cannot {}", owner, what);
        return false;
    }
    if (clip == nullptr) {
        log::Log::warning("audio: the audio source of '{}' has no clip to {}", owner, what);
        return false;
    }
    if (clip->empty()) {
        log::Log::warning("audio: clip '{}' of '{}' holds no samples", clip->name(), owner);
        return false;
    }
    return true;
}

void AudioSource::play() {
    AudioClip* clip = clip_.get();
    if (!canPlay("play", clip)) {
        return;
    }
    AudioSystem& system = AudioSystem::current();
    if (system.startMain(*this, *clip)) {
        state_ = PlaybackState::Playing;
    } else {
        // A failed start can leave a voice held, for instance when a playing clip was being
        // restarted, so it is released to match the stopped state.
        if (voice_ != 0) {
            system.releaseMain(*this);
        }
        state_ = PlaybackState::Stopped;
    }
}

void AudioSource::pause() {
    AudioSystem* system = AudioSystem::currentOrNull();
    if (system == nullptr) {
        return;
    }
    if (state_ == PlaybackState::Playing) {
        state_ = PlaybackState::Paused;
        system->pauseMain(*this, true);
    }
    // Independent of the main state: one-shots are held even while the main clip is stopped.
    if (oneShots_ > 0) {
        system->pauseOneShots(*this, true);
    }
}

void AudioSource::unPause() {
    AudioSystem* system = AudioSystem::currentOrNull();
    if (system == nullptr) {
        return;
    }
    // Only a paused clip continues; a stopped one stays stopped, though its one-shots below still
    // resume.
    if (state_ == PlaybackState::Paused) {
        state_ = PlaybackState::Playing;
        system->pauseMain(*this, false);
    }
    if (oneShots_ > 0) {
        system->pauseOneShots(*this, false);
    }
}

void AudioSource::stop() {
    stopEverything();
}

void AudioSource::stopEverything() {
    // Also reached from the destructor, so the audio system may already be gone; then only the
    // state is reset.
    AudioSystem* system = AudioSystem::currentOrNull();
    if (system != nullptr) {
        if (voice_ != 0) {
            system->releaseMain(*this);
        }
        if (oneShots_ > 0) {
            system->stopOneShots(*this);
        }
    }
    state_ = PlaybackState::Stopped;
}

void AudioSource::playOneShot(object::Ref<AudioClip> clip, float volumeScale) {
    AudioClip* target = clip.get();
    if (!canPlay("play a one-shot", target)) {
        return;
    }
    // state_ is left alone, so isPlaying() stays false when only one-shots are sounding.
    AudioSystem::current().startOneShot(*this, *target, volumeScale);
}

double AudioSource::time() const {
    if (voice_ == 0) {
        return 0.0;
    }
    return AudioSystem::current().mainPosition(*this);
}

void AudioSource::setTime(double seconds) {
    if (voice_ != 0) {
        AudioSystem::current().seekMain(*this, seconds);
    }
}

void AudioSource::onEnable() {
    // Testing the clip here keeps a source without one from logging canPlay()'s warning each time
    // it is enabled.
    if (playOnEnable && clip_) {
        play();
    }
}

void AudioSource::onDisable() {
    stopEverything();
}

} // namespace engine::audio
