/*
 * Runs the AudioSources of a world on a limited pool of device voices. Starting a sound fetches or
 * uploads the clip's buffer, takes a voice and plays it; from then on update() refreshes that
 * voice each frame and returns it to the pool once the device reports it stopped. A source is
 * listed in sources_ while its voice_ is nonzero, and each one-shot is counted in its owner's
 * oneShots_, so starting and releasing must change both sides together. Sources and listeners are
 * held as plain pointers and have to be withdrawn before they are destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullDevice.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace engine::audio {

namespace {

std::string lowercase(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The choice after CLIMB_AUDIO has had its say.
DeviceChoice applyEnvironment(DeviceChoice requested) {
    const char* value = std::getenv("CLIMB_AUDIO");
    // An empty variable counts as unset, so it brings no warning.
    if (value == nullptr || *value == '\0') {
        return requested;
    }
    std::string wanted = lowercase(value);
    if (wanted == "null") {
        return DeviceChoice::Null;
    }
    if (wanted == "openal") {
        // Only Auto gives way here: a request for Null stays Null even when the variable says
        // openal.
        return requested == DeviceChoice::Auto ? DeviceChoice::OpenAl : requested;
    }
    if (wanted != "auto") {
        log::Log::warning("audio: CLIMB_AUDIO='{}' is not one of null, openal, auto; ignored",
                          value);
    }
    return requested;
}

// Fills the hole with the last element instead of shifting the rest, so the order is lost:
// removing A from A, B, C leaves C, B. Use it only on lists whose order means nothing, which rules
// out listeners_.
template <class T>
void eraseValue(std::vector<T>& items, const T& value) {
    auto it = std::find(items.begin(), items.end(), value);
    if (it != items.end()) {
        *it = items.back();
        items.pop_back();
    }
}

} // namespace

// --- lifetime --------------------------------------------------------------------------------

AudioSystem::AudioSystem(core::World& world, AudioSystemOptions options)
    : AudioSystem(world, openDevice(options.device), options.maxVoices, Ownership::Caller) {}

AudioSystem::AudioSystem(core::World& world, std::unique_ptr<AudioDevice> device, int maxVoices)
    : AudioSystem(world, std::move(device), maxVoices, Ownership::Caller) {}

AudioSystem::AudioSystem(core::World& world, std::unique_ptr<AudioDevice> device, int maxVoices,
                         Ownership ownership)
    : world_(world), device_(std::move(device)), ownership_(ownership),
      maxVoices_(std::max(1, maxVoices)) {
    // Both throws in this constructor come before current_ changes, so a refused system leaves the
    // current one in place.
    if (!device_) {
        throw std::invalid_argument("AudioSystem: no device");
    }
    // Scenes and asset files name the audio classes; they must be known by then.
    registerTypes();
    if (current_ != nullptr && &current_->world_ == &world) {
        throw std::logic_error("an audio system is already attached to this world");
    }
    // Remembered so that the destructor can make the earlier system current again. This relies on
    // systems being destroyed newest first.
    previous_ = current_;
    current_ = this;
    // Every main clip and every one-shot holds a voice of its own, so none of the four lists sized
    // by this can outgrow maxVoices_.
    auto capacity = static_cast<std::size_t>(maxVoices_);
    allVoices_.reserve(capacity);
    freeVoices_.reserve(capacity);
    sources_.reserve(capacity);
    oneShots_.reserve(capacity);
    listeners_.reserve(4);
    // A world-owned system is registered by attach() instead, because its callback must hold the
    // shared pointer, which does not exist yet at this point.
    if (ownership_ == Ownership::Caller) {
        frameWork_ = world_.addEndOfFrameWork([this] { update(time::Time::unscaledDeltaTime()); });
    }
    // Listeners enabled before this system was created are picked up here.
    for (AudioListener* listener : world_.findAll<AudioListener>()) {
        if (listener->isActiveAndEnabled()) {
            addListener(*listener);
        }
    }
}

AudioSystem::~AudioSystem() {
    // A world-owned system dies with the world's end-of-frame work: the world is going away
    // and must not be touched.
    if (ownership_ == Ownership::Caller) {
        // The callback captures a bare this, so it has to go before the object does.
        world_.removeEndOfFrameWork(frameWork_);
    }
    // The sources may live on, so they are left without a voice handle and in the stopped state.
    for (AudioSource* source : sources_) {
        source->voice_ = 0;
        source->state_ = PlaybackState::Stopped;
    }
    // An owner with several one-shots is visited once for each. Setting the count to zero is right
    // every time because all of them end here.
    for (OneShot& shot : oneShots_) {
        shot.owner->oneShots_ = 0;
    }
    // Voices go before buffers, since OpenAL refuses to delete a buffer that is still attached to
    // a source.
    for (VoiceHandle voice : allVoices_) {
        device_->destroyVoice(voice);
    }
    for (const auto& [clip, buffer] : buffers_) {
        device_->destroyBuffer(buffer);
    }
    // When a newer system is current, it stays current.
    if (current_ == this) {
        current_ = previous_;
    }
}

AudioSystem& AudioSystem::attach(core::World& world, AudioSystemOptions options) {
    return attach(world, openDevice(options.device), options.maxVoices);
}

AudioSystem& AudioSystem::attach(core::World& world, std::unique_ptr<AudioDevice> device,
                                 int maxVoices) {
    // The world's end-of-frame work holds the only owner, so the system goes when the world
    // does: after every component's disable step, before the clips are released.
    std::shared_ptr<AudioSystem> system(
        new AudioSystem(world, std::move(device), maxVoices, Ownership::World));
    // The reference stays valid after the local pointer is gone, because the callback keeps its
    // own copy of the shared pointer.
    AudioSystem& attached = *system;
    attached.frameWork_ =
        world.addEndOfFrameWork([system] { system->update(time::Time::unscaledDeltaTime()); });
    return attached;
}

AudioSystem& AudioSystem::current() {
    if (current_ == nullptr) {
        throw std::logic_error("no audio system is attached");
    }
    return *current_;
}

// The result is not null: when no output opens, a NullDevice takes its place and the game runs on
// in silence. OpenAl and Auto differ only in the log level of that message.
std::unique_ptr<AudioDevice> AudioSystem::openDevice(DeviceChoice choice) {
    DeviceChoice effective = applyEnvironment(choice);
    if (effective == DeviceChoice::Null) {
        return std::make_unique<NullDevice>();
    }
    std::string failure;
    if (auto device = OpenAlDevice::openDefault(failure)) {
        return device;
    }
    if (effective == DeviceChoice::Auto) {
        log::Log::info("audio: {}; sound is off (null device)", failure);
    } else {
        log::Log::warning("audio: {}; sound is off (null device)", failure);
    }
    return std::make_unique<NullDevice>();
}

void AudioSystem::registerTypes() {
    reflect::registerTypes<AudioClip, AudioSource, AudioListener>();
}

// --- global controls -------------------------------------------------------------------------

void AudioSystem::setMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Master volume is applied by the device and not mixed into paramsFor(), so a change needs no
    // new parameters for the voices.
    device_->setMasterGain(masterVolume_);
}

void AudioSystem::setPaused(bool paused) {
    if (paused_ != paused) {
        paused_ = paused;
        // Applied at once, without waiting for the next update(), so the voices stop or continue
        // inside this call.
        syncPauses();
    }
}

int AudioSystem::voicesInUse() const {
    // Released voices stay in allVoices_ as well as in freeVoices_: with 10 created and 4 free, 6
    // are in use.
    return static_cast<int>(allVoices_.size() - freeVoices_.size());
}

void AudioSystem::addListener(AudioListener& listener) {
    // Adding a listener twice must do nothing, because a second entry would raise the count in the
    // warning.
    if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) {
        return;
    }
    listeners_.push_back(&listener);
    if (listeners_.size() > 1) {
        log::Log::warning("audio: {} audio listeners are enabled; only the one on '{}' is used",
                          listeners_.size(), listeners_.front()->sceneObject().name());
    }
}

void AudioSystem::removeListener(AudioListener& listener) {
    // Order matters here: the earliest listener is the one in use.
    std::erase(listeners_, &listener);
}

// --- per frame -------------------------------------------------------------------------------

void AudioSystem::update(float unscaledSeconds) {
    // Read once, so that all voices of this frame are placed around the same listener pose.
    const Ear here = ear();
    for (AudioSource* source : sources_) {
        device_->setParams(source->voice_, paramsFor(*source, 1.0f, source->loop, here));
        syncVoice(source->voice_,
                  source->state_ == PlaybackState::Playing && !heldByPause(*source));
    }
    for (OneShot& shot : oneShots_) {
        device_->setParams(shot.voice, paramsFor(*shot.owner, shot.volumeScale, false, here));
        syncVoice(shot.voice, !shot.paused && !heldByPause(*shot.owner));
    }

    // Comes after the loops above so that the device moves on with this frame's pitch, loop flag
    // and pause state, and before the loops below so that a clip ending in this step is released
    // in the same frame.
    device_->advance(unscaledSeconds);

    // Walks backwards because releaseMain() moves the last entry into the freed slot. Releasing
    // index 1 of 3 moves entry 2 there, and that one has already been checked.
    for (std::size_t i = sources_.size(); i-- > 0;) {
        AudioSource& source = *sources_[i];
        if (source.state_ == PlaybackState::Playing &&
            device_->state(source.voice_) == VoiceState::Stopped) {
            releaseMain(source);
            source.state_ = PlaybackState::Stopped;
        }
    }
    for (std::size_t i = oneShots_.size(); i-- > 0;) {
        if (device_->state(oneShots_[i].voice) == VoiceState::Stopped) {
            removeOneShotAt(i);
        }
    }
}

AudioSystem::Ear AudioSystem::ear() const {
    Ear result;
    if (AudioListener* listener = this->listener()) {
        const core::Transform& transform = listener->transform();
        result.position = transform.position();
        // The inverse turns a world-space offset into the listener's own axes, which is what
        // paramsFor() needs.
        result.inverseRotation = transform.rotation().inverse();
    }
    return result;
}

VoiceParams AudioSystem::paramsFor(const AudioSource& source, float volumeScale, bool looping,
                                   const Ear& here) const {
    VoiceParams params;
    // A scale above 1 can lift a quiet source but not past full gain: volume 0.5 with scale 1.5
    // gives 0.75, and with scale 4 the product 2 is cut to 1. A negative scale counts as 0.
    params.gain =
        source.mute
            ? 0.0f
            : std::clamp(std::clamp(source.volume, 0.0f, 1.0f) * std::max(volumeScale, 0.0f), 0.0f,
                         1.0f);
    // A negative pitch becomes 0, so there is no backward playback; 5 becomes 3.
    params.pitch = std::clamp(source.pitch, 0.0f, kMaxPitch);
    params.looping = looping;
    float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    // Blending shortens the offset towards the ear: a source 4 units to the side with blend 0.5 is
    // placed 2 units away, which also weakens its distance fall-off. At blend 0 the position keeps
    // its default and the transform is not read.
    if (blend > 0.0f) {
        math::Vector3 offset = source.transform().position() - here.position;
        params.position = (here.inverseRotation * offset) * blend;
    }
    params.minDistance = std::max(source.minDistance, 0.0f);
    // The far limit is raised to the near one when they are swapped: minimum 5 and maximum 2 give
    // 5 and 5.
    params.maxDistance = std::max(source.maxDistance, params.minDistance);
    return params;
}

bool AudioSystem::heldByPause(const AudioSource& source) const {
    return paused_ && !source.ignoreListenerPause;
}

void AudioSystem::syncVoice(VoiceHandle voice, bool shouldPlay) {
    // Acts only on a change between playing and paused, so it can be called every frame. A stopped
    // voice is left alone either way; resuming it would restart a clip that has played out before
    // update() could release it.
    VoiceState state = device_->state(voice);
    if (shouldPlay && state == VoiceState::Paused) {
        device_->resume(voice);
    } else if (!shouldPlay && state == VoiceState::Playing) {
        device_->pause(voice);
    }
}

void AudioSystem::syncPauses() {
    for (AudioSource* source : sources_) {
        syncVoice(source->voice_,
                  source->state_ == PlaybackState::Playing && !heldByPause(*source));
    }
    for (OneShot& shot : oneShots_) {
        syncVoice(shot.voice, !shot.paused && !heldByPause(*shot.owner));
    }
}

// --- voices and buffers ----------------------------------------------------------------------

VoiceHandle AudioSystem::acquireVoice(std::string_view soundName) {
    // Reuses a released voice before creating one, so the device only holds as many as were once
    // needed together. Returns 0 when no voice can be had.
    if (!freeVoices_.empty()) {
        VoiceHandle voice = freeVoices_.back();
        freeVoices_.pop_back();
        return voice;
    }
    VoiceHandle voice = 0;
    if (static_cast<int>(allVoices_.size()) < maxVoices_) {
        voice = device_->createVoice();
    }
    // Also reached below the limit, when the device itself refuses another voice.
    if (voice == 0) {
        log::Log::warning("audio: all {} voices are busy; '{}' is not played", allVoices_.size(),
                          soundName);
        return 0;
    }
    allVoices_.push_back(voice);
    return voice;
}

void AudioSystem::releaseVoice(VoiceHandle voice) {
    // Clearing the buffer silences the voice and detaches the clip, so the clip's buffer can be
    // destroyed while the voice waits in the pool.
    device_->setBuffer(voice, 0);
    freeVoices_.push_back(voice);
}

// Buffers are shared by clip id, so a clip is uploaded once however many sources play it. A failed
// upload is not stored, and the next play tries again.
BufferHandle AudioSystem::bufferFor(AudioClip& clip) {
    auto found = buffers_.find(clip.id());
    if (found != buffers_.end()) {
        return found->second;
    }
    BufferHandle buffer = device_->createBuffer(clip.pcm());
    if (buffer == 0) {
        log::Log::warning("audio: clip '{}' could not be uploaded; it is not played", clip.name());
        return 0;
    }
    buffers_.emplace(clip.id(), buffer);
    return buffer;
}

void AudioSystem::forgetClip(object::ObjectId clip) {
    auto found = buffers_.find(clip);
    // Every start goes through bufferFor(), so a clip without a buffer has nothing playing here.
    if (found == buffers_.end()) {
        return;
    }
    for (std::size_t i = sources_.size(); i-- > 0;) {
        AudioSource& source = *sources_[i];
        if (source.playingClip_ == clip) {
            releaseMain(source);
            source.state_ = PlaybackState::Stopped;
        }
    }
    for (std::size_t i = oneShots_.size(); i-- > 0;) {
        if (oneShots_[i].clip == clip) {
            removeOneShotAt(i);
        }
    }
    // Comes last, once no voice uses the buffer. Releasing voices does not touch buffers_, so the
    // iterator is still valid.
    device_->destroyBuffer(found->second);
    buffers_.erase(found);
}

// --- main clips ------------------------------------------------------------------------------

bool AudioSystem::startMain(AudioSource& source, AudioClip& clip) {
    BufferHandle buffer = bufferFor(clip);
    if (buffer == 0) {
        return false;
    }
    // A source that already holds a voice restarts on it, which cuts off its previous main clip
    // and cannot fail for lack of voices. The buffer is fetched first so that a failed upload
    // takes no voice.
    if (source.voice_ == 0) {
        source.voice_ = acquireVoice(clip.name());
        if (source.voice_ == 0) {
            return false;
        }
        sources_.push_back(&source);
    }
    source.playingClip_ = clip.id();
    device_->setBuffer(source.voice_, buffer);
    device_->setParams(source.voice_, paramsFor(source, 1.0f, source.loop, ear()));
    device_->play(source.voice_);
    // Under a global pause the voice is started and then held. It must be in the paused state, not
    // stopped, for syncVoice() to resume it later.
    if (heldByPause(source)) {
        device_->pause(source.voice_);
    }
    return true;
}

void AudioSystem::releaseMain(AudioSource& source) {
    // Needs a source that holds a voice. state_ is left unchanged, so the callers here set it
    // themselves.
    releaseVoice(source.voice_);
    eraseValue(sources_, &source);
    source.voice_ = 0;
    source.playingClip_ = {};
}

void AudioSystem::pauseMain(AudioSource& source, bool pause) {
    if (source.voice_ != 0) {
        // Lifting the source's own pause during a global pause keeps the voice held; the end of
        // the global pause resumes it.
        syncVoice(source.voice_, !pause && !heldByPause(source));
    }
}

double AudioSystem::mainPosition(const AudioSource& source) const {
    return device_->position(source.voice_);
}

void AudioSystem::seekMain(AudioSource& source, double seconds) {
    AudioClip* clip = source.clip_.get();
    if (clip == nullptr) {
        return;
    }
    // Just inside the clip: a seek to its very end would be refused by some devices.
    double last = std::max(0.0, clip->length() - 1.0 / std::max(1, clip->frequency()));
    // For a 2 second clip at 44100 Hz the last position allowed is one sample before the end,
    // about 1.99998 seconds. Negative times become 0.
    device_->seek(source.voice_, std::clamp(seconds, 0.0, last));
}

// --- one-shots -------------------------------------------------------------------------------

bool AudioSystem::startOneShot(AudioSource& source, AudioClip& clip, float volumeScale) {
    BufferHandle buffer = bufferFor(clip);
    if (buffer == 0) {
        return false;
    }
    VoiceHandle voice = acquireVoice(clip.name());
    if (voice == 0) {
        return false;
    }
    // Each one-shot takes a fresh voice, so several from one source can overlap. The scale is kept
    // because update() works out the gain anew every frame.
    OneShot shot{voice, &source, clip.id(), volumeScale, false};
    oneShots_.push_back(shot);
    ++source.oneShots_;
    device_->setBuffer(voice, buffer);
    device_->setParams(voice, paramsFor(source, volumeScale, false, ear()));
    device_->play(voice);
    if (heldByPause(source)) {
        device_->pause(voice);
    }
    return true;
}

void AudioSystem::pauseOneShots(AudioSource& source, bool pause) {
    for (OneShot& shot : oneShots_) {
        if (shot.owner == &source) {
            // The flag is stored because update() derives the play state again each frame and
            // would otherwise resume the voice.
            shot.paused = pause;
            syncVoice(shot.voice, !pause && !heldByPause(source));
        }
    }
}

void AudioSystem::stopOneShots(AudioSource& source) {
    for (std::size_t i = oneShots_.size(); i-- > 0;) {
        if (oneShots_[i].owner == &source) {
            removeOneShotAt(i);
        }
    }
}

void AudioSystem::removeOneShotAt(std::size_t index) {
    // Like eraseValue(), this moves the last entry into the gap, so loops that call it run from
    // the end down.
    OneShot shot = oneShots_[index];
    releaseVoice(shot.voice);
    --shot.owner->oneShots_;
    oneShots_[index] = oneShots_.back();
    oneShots_.pop_back();
}

} // namespace engine::audio
