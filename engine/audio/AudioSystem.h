#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystemOptions.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/ObjectId.h"

#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine::audio {

class AudioClip;
class AudioListener;
class AudioSource;

// Plays the audio sources of one world on one device. It owns the device, a pool of voices
// (main clips and one-shots draw from the same pool), one device buffer per clip played (made
// at its first play, dropped with the clip), the master volume and the global pause.
//
// Once per frame, as end-of-frame work of the world, update() pushes every playing
// source's volume, pitch, loop flag and position (relative to the active listener) to its
// voice, advances the device by the frame's UNSCALED time (time scale never slows sound) and
// turns sources whose clip played out into stopped ones.
//
// One system is current at a time (the latest created); audio sources and listeners talk to
// the current one. Most code calls attach() once after creating the engine (with its world)
// and forgets it.
class AudioSystem {
public:
    static constexpr float kMaxPitch = 3.0f;

    // Owned by the caller, who must destroy it before the world.
    AudioSystem(core::World& world, AudioSystemOptions options = {});
    AudioSystem(core::World& world, std::unique_ptr<AudioDevice> device, int maxVoices = 64);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // A system owned by `world`: it lives until the world is destroyed.
    static AudioSystem& attach(core::World& world, AudioSystemOptions options = {});
    static AudioSystem& attach(core::World& world, std::unique_ptr<AudioDevice> device,
                               int maxVoices = 64);

    static AudioSystem& current();
    static AudioSystem* currentOrNull() { return current_; }

    // Opens the output for `choice` (see DeviceChoice for the rules and CLIMB_AUDIO).
    static std::unique_ptr<AudioDevice> openDevice(DeviceChoice choice);
    // Lists the audio classes in the type registry (every system does so when created).
    static void registerTypes();

    AudioDevice& device() { return *device_; }
    const AudioDevice& device() const { return *device_; }

    // Master volume, 0..1, over every source.
    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);
    // Holds every source still (those with ignoreListenerPause excepted); sources keep their
    // state and continue when the pause ends.
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    // The listener sounds are placed around: the earliest enabled one still enabled. None
    // means an ear at the world origin, looking along +z.
    AudioListener* listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

    int maxVoices() const { return maxVoices_; }
    int voicesInUse() const;

    // The per-frame step; the engine calls it through its end-of-frame work.
    void update(float unscaledSeconds);

private:
    friend class AudioSource;
    friend class AudioListener;
    friend class AudioClip;

    enum class Ownership { Caller, World };
    struct Ear {
        math::Vector3 position;
        math::Quaternion inverseRotation;
    };
    struct OneShot {
        VoiceHandle voice = 0;
        AudioSource* owner = nullptr;
        object::ObjectId clip;
        float volumeScale = 1.0f;
        bool paused = false;
    };

    AudioSystem(core::World& world, std::unique_ptr<AudioDevice> device, int maxVoices,
                Ownership ownership);

    // Called by sources.
    bool startMain(AudioSource& source, AudioClip& clip);
    void releaseMain(AudioSource& source);
    void pauseMain(AudioSource& source, bool pause);
    double mainPosition(const AudioSource& source) const;
    void seekMain(AudioSource& source, double seconds);
    bool startOneShot(AudioSource& source, AudioClip& clip, float volumeScale);
    void pauseOneShots(AudioSource& source, bool pause);
    void stopOneShots(AudioSource& source);
    // Called by clips and listeners.
    void forgetClip(object::ObjectId clip);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

    BufferHandle bufferFor(AudioClip& clip);
    VoiceHandle acquireVoice(std::string_view soundName);
    void releaseVoice(VoiceHandle voice);
    void removeOneShotAt(std::size_t index);
    Ear ear() const;
    VoiceParams paramsFor(const AudioSource& source, float volumeScale, bool looping,
                          const Ear& ear) const;
    bool heldByPause(const AudioSource& source) const;
    void syncVoice(VoiceHandle voice, bool shouldPlay);
    void syncPauses();

    core::World& world_;
    std::unique_ptr<AudioDevice> device_;
    Ownership ownership_;
    core::World::EndOfFrameId frameWork_ = 0;
    int maxVoices_;
    std::vector<VoiceHandle> allVoices_;
    std::vector<VoiceHandle> freeVoices_;
    std::vector<AudioSource*> sources_; // holding a main voice (playing or paused)
    std::vector<OneShot> oneShots_;
    std::unordered_map<object::ObjectId, BufferHandle> buffers_;
    std::vector<AudioListener*> listeners_;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    AudioSystem* previous_ = nullptr;
    static inline AudioSystem* current_ = nullptr;
};

} // namespace engine::audio
