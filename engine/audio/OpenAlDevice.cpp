/*
 * Plays sounds through OpenAL, with voice and buffer handles that are simply OpenAL's own source
 * and buffer names. A device is opened either on the default output, which plays in real time by
 * itself, or as a loopback whose sound is mixed only when advance() asks for it. Each device has
 * its own context, and OpenAL calls act on whichever context is current, so methods switch to
 * theirs before touching sources or buffers. Positions arrive already relative to the listener, so
 * the OpenAL listener itself is not moved.
 */
#include "engine/audio/OpenAlDevice.h"

#include "engine/audio/OpenAlLibrary.h"
#include "engine/log/Log.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace engine::audio {

namespace {

// Looked up by openLoopback() and called only by devices in loopback mode, so it is set before it
// is needed.
LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
// Set by the first device opened; every device's calls go through it.
const OpenAlLibrary* al = nullptr;

bool loadLibrary(std::string& failure) {
    al = OpenAlLibrary::load(failure);
    return al != nullptr;
}

// OpenAL Soft reads its log level once, at its first call; it logs nothing at level 0. Set
// only when the user has not chosen a level.
void quietenLibraryLog() {
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
}

// With no sound card, ALSA's library prints its configuration errors straight to stderr while
// OpenAL probes for an output. They say nothing the failure itself does not, so stderr points
// at /dev/null for the duration of the probe.
class StderrSilencer {
public:
    StderrSilencer() {
        // Text already buffered is written out first, so that it reaches the real stderr.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only if the old descriptor was saved, since otherwise stderr could not be
        // restored. The redirection holds for the whole process, so the object should live
        // briefly.
        if (saved_ >= 0 && devNull >= 0) {
            ::dup2(devNull, STDERR_FILENO);
        }
        // After dup2 descriptor 2 refers to /dev/null by itself, and this one is no longer needed.
        if (devNull >= 0) {
            ::close(devNull);
        }
    }
    ~StderrSilencer() {
        // Whatever the probe left in the buffer is flushed while stderr still points at /dev/null.
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    // A copy would restore and close the same saved descriptor twice.
    StderrSilencer(const StderrSilencer&) = delete;
    StderrSilencer& operator=(const StderrSilencer&) = delete;

private:
    int saved_ = -1;
};

ALuint name(std::uint32_t handle) {
    return static_cast<ALuint>(handle);
}

} // namespace

std::unique_ptr<OpenAlDevice> OpenAlDevice::openDefault(std::string& failure) {
    quietenLibraryLog();
    if (!loadLibrary(failure)) {
        return nullptr;
    }
    ALCdevice* device = nullptr;
    {
        // The block ends the silence right after the probe, so later messages reach stderr again.
        StderrSilencer quiet;
        device = al->alcOpenDevice(nullptr);
    }
    if (device == nullptr) {
        failure = "no audio output device could be opened";
        return nullptr;
    }
    ALCcontext* context = al->alcCreateContext(device, nullptr);
    if (context == nullptr) {
        // Nothing owns the device yet, so it has to be closed by hand on this path.
        al->alcCloseDevice(device);
        failure = "the audio output device refused a context";
        return nullptr;
    }
    // The mix frequency of 0 is not used, because advance() returns early for a device that is not
    // a loopback.
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, false, 0));
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::openLoopback(int frequency, std::string& failure) {
    quietenLibraryLog();
    if (!loadLibrary(failure)) {
        return nullptr;
    }
    if (al->alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        failure = "this OpenAL has no loopback devices";
        return nullptr;
    }
    // Loopback calls belong to an extension, so they are looked up by name, and both must be found
    // before a device is opened.
    auto openLoopbackDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        al->alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        al->alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (openLoopbackDevice == nullptr || renderSamples == nullptr) {
        failure = "this OpenAL has no loopback devices";
        return nullptr;
    }
    ALCdevice* device = openLoopbackDevice(nullptr);
    if (device == nullptr) {
        failure = "opening a loopback device failed";
        return nullptr;
    }
    // Pairs of key and value, ended by a 0. The stereo layout must match advance(), which makes
    // room for two values per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 0};
    ALCcontext* context = al->alcCreateContext(device, attributes);
    if (context == nullptr) {
        al->alcCloseDevice(device);
        failure = "the loopback device refused stereo float mixing at " +
                  std::to_string(frequency) + " Hz";
        return nullptr;
    }
    return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context, true, frequency));
}

OpenAlDevice::OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback, int mixFrequency)
    : device_(device), context_(context), loopback_(loopback), mixFrequency_(mixFrequency) {
    // The extension query on the next line needs a current context.
    makeCurrent();
    floatBuffers_ = al->alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    const ALCchar* deviceName = al->alcGetString(device_, ALC_DEVICE_SPECIFIER);
    // The name may come back null, from which a std::string must not be built.
    deviceName_ = deviceName != nullptr ? deviceName : "";
}

OpenAlDevice::~OpenAlDevice() {
    // OpenAL does not destroy a context that is current, so it is released first; another device's
    // context is left as it is. The context then goes before the device it belongs to.
    if (al->alcGetCurrentContext() == context_) {
        al->alcMakeContextCurrent(nullptr);
    }
    al->alcDestroyContext(context_);
    al->alcCloseDevice(device_);
}

void OpenAlDevice::makeCurrent() const {
    // Switches only when needed, so that calling this at the start of each method stays cheap.
    if (al->alcGetCurrentContext() != context_) {
        al->alcMakeContextCurrent(context_);
    }
}

BufferHandle OpenAlDevice::createBuffer(const PcmData& pcm) {
    makeCurrent();
    bool isFloat = pcm.format == SampleFormat::Float32;
    std::vector<std::int16_t> converted;
    const void* data = nullptr;
    std::size_t bytes = 0;
    // Without float support the samples become 16-bit: 0.5 gives 16384, and 2.0 is clamped and
    // gives 32767. Clearing isFloat makes the format chosen below match the converted data.
    if (isFloat && !floatBuffers_) {
        converted.resize(pcm.float32.size());
        std::transform(pcm.float32.begin(), pcm.float32.end(), converted.begin(), [](float s) {
            return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
        isFloat = false;
        data = converted.data();
        bytes = converted.size() * sizeof(std::int16_t);
    } else if (isFloat) {
        data = pcm.float32.data();
        bytes = pcm.float32.size() * sizeof(float);
    } else {
        data = pcm.int16.data();
        bytes = pcm.int16.size() * sizeof(std::int16_t);
    }
    // alBufferData takes the size as a 32-bit signed number, so a larger count would be garbled by
    // the cast.
    if (bytes > static_cast<std::size_t>(INT_MAX)) {
        log::Log::error("audio: a clip of {} bytes is too large for one OpenAL buffer", bytes);
        return 0;
    }
    // One channel means mono; every other count is uploaded as stereo.
    ALenum format = pcm.channels == 1 ? (isFloat ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_MONO16)
                                      : (isFloat ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_STEREO16);
    // OpenAL keeps an error until it is read, so an old one is cleared here and not blamed on the
    // calls below.
    al->alGetError();
    ALuint buffer = 0;
    al->alGenBuffers(1, &buffer);
    if (al->alGetError() != AL_NO_ERROR) {
        log::Log::error("audio: OpenAL could not make a buffer");
        return 0;
    }
    // OpenAL copies the samples, so the converted data may go when this method returns.
    al->alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), pcm.frequency);
    if (ALenum error = al->alGetError(); error != AL_NO_ERROR) {
        log::Log::error("audio: OpenAL refused the samples ({}, error {:#x})",
                        al->alGetString(error) ? al->alGetString(error) : "?", error);
        // The name was already generated and would leak if it were not deleted.
        al->alDeleteBuffers(1, &buffer);
        return 0;
    }
    return static_cast<BufferHandle>(buffer);
}

void OpenAlDevice::destroyBuffer(BufferHandle buffer) {
    makeCurrent();
    ALuint b = name(buffer);
    al->alDeleteBuffers(1, &b);
}

VoiceHandle OpenAlDevice::createVoice() {
    makeCurrent();
    al->alGetError();
    ALuint source = 0;
    al->alGenSources(1, &source);
    // A return of 0 tells the audio system that no voice could be made, and it logs the warning.
    if (al->alGetError() != AL_NO_ERROR || source == 0) {
        return 0;
    }
    // Makes positions count from the listener, matching the offsets the audio system works out.
    al->alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    al->alSourcef(source, AL_ROLLOFF_FACTOR, 1.0f);
    return static_cast<VoiceHandle>(source);
}

void OpenAlDevice::destroyVoice(VoiceHandle voice) {
    makeCurrent();
    ALuint s = name(voice);
    al->alSourceStop(s);
    // Detached so that the buffer can be deleted afterwards.
    al->alSourcei(s, AL_BUFFER, 0);
    al->alDeleteSources(1, &s);
}

void OpenAlDevice::setBuffer(VoiceHandle voice, BufferHandle buffer) {
    makeCurrent();
    // OpenAL refuses a new buffer on a source that is playing or paused, so it is stopped first. A
    // handle of 0 detaches the current buffer.
    al->alSourceStop(name(voice));
    al->alSourcei(name(voice), AL_BUFFER, static_cast<ALint>(buffer));
}

void OpenAlDevice::setParams(VoiceHandle voice, const VoiceParams& params) {
    makeCurrent();
    ALuint s = name(voice);
    al->alSourcef(s, AL_GAIN, params.gain);
    al->alSourcef(s, AL_PITCH, std::max(0.0f, params.pitch));
    al->alSourcei(s, AL_LOOPING, params.looping ? AL_TRUE : AL_FALSE);
    // OpenAL's axes are right-handed with -z ahead; ours have +z ahead.
    al->alSource3f(s, AL_POSITION, params.position.x, params.position.y, -params.position.z);
    // With a reference distance of 0, OpenAL's default distance model would divide zero by zero
    // for a sound right at the ear, so 0 is sent as 0.001.
    al->alSourcef(s, AL_REFERENCE_DISTANCE, std::max(params.minDistance, 1e-3f));
    al->alSourcef(s, AL_MAX_DISTANCE, std::max(params.maxDistance, params.minDistance));
}

void OpenAlDevice::play(VoiceHandle voice) {
    makeCurrent();
    // Rewinding first: playing a paused source would continue it.
    al->alSourceRewind(name(voice));
    al->alSourcePlay(name(voice));
}

void OpenAlDevice::pause(VoiceHandle voice) {
    makeCurrent();
    if (state(voice) == VoiceState::Playing) {
        al->alSourcePause(name(voice));
    }
}

void OpenAlDevice::resume(VoiceHandle voice) {
    makeCurrent();
    // alSourcePlay would start a stopped source from the beginning, so only a paused one is
    // continued.
    if (state(voice) == VoiceState::Paused) {
        al->alSourcePlay(name(voice));
    }
}

void OpenAlDevice::stop(VoiceHandle voice) {
    makeCurrent();
    al->alSourceStop(name(voice));
}

VoiceState OpenAlDevice::state(VoiceHandle voice) const {
    makeCurrent();
    ALint value = AL_STOPPED;
    al->alGetSourcei(name(voice), AL_SOURCE_STATE, &value);
    switch (value) {
    case AL_PLAYING:
        return VoiceState::Playing;
    case AL_PAUSED:
        return VoiceState::Paused;
    // A source that has not been played yet is in OpenAL's initial state, which counts as stopped
    // here.
    default:
        return VoiceState::Stopped;
    }
}

// Does not select the context itself; position() and seek() call state() first, which does.
// Returns 0 when the voice has no buffer.
int OpenAlDevice::bufferFrequency(VoiceHandle voice) const {
    ALint buffer = 0;
    al->alGetSourcei(name(voice), AL_BUFFER, &buffer);
    ALint frequency = 0;
    if (buffer != 0) {
        al->alGetBufferi(static_cast<ALuint>(buffer), AL_FREQUENCY, &frequency);
    }
    return frequency;
}

double OpenAlDevice::position(VoiceHandle voice) const {
    if (state(voice) == VoiceState::Stopped) {
        return 0.0;
    }
    int frequency = bufferFrequency(voice);
    ALint offset = 0;
    al->alGetSourcei(name(voice), AL_SAMPLE_OFFSET, &offset);
    // Offsets count samples per channel: 22050 at 44100 Hz is 0.5 seconds. The check avoids
    // dividing by zero.
    return frequency > 0 ? static_cast<double>(offset) / frequency : 0.0;
}

void OpenAlDevice::seek(VoiceHandle voice, double seconds) {
    if (state(voice) == VoiceState::Stopped) {
        return;
    }
    int frequency = bufferFrequency(voice);
    // Rounds down to a whole sample, so 0.5 seconds at 44100 Hz becomes offset 22050.
    al->alSourcei(name(voice), AL_SAMPLE_OFFSET,
                  static_cast<ALint>(std::floor(std::max(0.0, seconds) * frequency)));
    al->alGetError(); // an offset past the end is refused; the voice keeps its place
}

void OpenAlDevice::setMasterGain(float gain) {
    makeCurrent();
    // Listener gain belongs to the context, so it scales every voice of this device and leaves
    // other devices alone.
    al->alListenerf(AL_GAIN, gain);
}

void OpenAlDevice::advance(float seconds) {
    if (!loopback_) {
        return;
    }
    makeCurrent();
    // The fraction of a frame left over is carried to the next call, so rounding does not add up
    // to drift. At 44100 Hz, steps of 0.0625 seconds need 2756.25 frames: starting from no carry,
    // three calls render 2756 and the fourth 2757.
    double frames = static_cast<double>(seconds) * mixFrequency_ + mixCarry_;
    // Negative time renders nothing and leaves a negative carry, which later calls make up before
    // they render again.
    auto whole = static_cast<std::size_t>(std::max(0.0, std::floor(frames)));
    mixCarry_ = frames - static_cast<double>(whole);
    // Resized on each call, so mix_ holds only the latest step, and is empty when less than a
    // whole frame was due.
    mix_.resize(whole * 2);
    if (whole > 0) {
        renderSamples(device_, mix_.data(), static_cast<ALCsizei>(whole));
    }
}

} // namespace engine::audio
