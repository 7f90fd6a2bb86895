/*
 * Joins a listener component to the current audio system: enabling adds it to that system's list
 * and disabling takes it off. The volume and pause accessors keep no value of their own but
 * forward to the same system, with fixed answers on reading and a warning on writing when none is
 * attached.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine::audio {

CLIMB_REFLECT(AudioListener) {
    type.base<core::Component>();
}

// Repeats the removal made on disable, so the current system drops its pointer before the object
// goes. Removing a listener that is no longer listed does nothing.
AudioListener::~AudioListener() {
    if (AudioSystem* system = AudioSystem::currentOrNull()) {
        system->removeListener(*this);
    }
}

float AudioListener::volume() {
    AudioSystem* system = AudioSystem::currentOrNull();
    return system != nullptr ? system->masterVolume() : 1.0f;
}

void AudioListener::setVolume(float volume) {
    if (AudioSystem* system = AudioSystem::currentOrNull()) {
        system->setMasterVolume(volume);
    } else {
        log::Log::warning("audio: no audio system is attached; the master volume is not set");
    }
}

bool AudioListener::pause() {
    AudioSystem* system = AudioSystem::currentOrNull();
    return system != nullptr && system->paused();
}

void AudioListener::setPause(bool paused) {
    if (AudioSystem* system = AudioSystem::currentOrNull()) {
        system->setPaused(paused);
    } else {
        log::Log::warning("audio: no audio system is attached; the pause is not set");
    }
}

void AudioListener::onEnable() {
    if (AudioSystem* system = AudioSystem::currentOrNull()) {
        system->addListener(*this);
    }
}

void AudioListener::onDisable() {
    if (AudioSystem* system = AudioSystem::currentOrNull()) {
        system->removeListener(*this);
    }
}

} // namespace engine::audio
