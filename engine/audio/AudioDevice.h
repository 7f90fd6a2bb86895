#pragma once

#include "engine/audio/PcmData.h"
#include "engine/audio/VoiceParams.h"

#include <cstdint>
#include <string_view>

namespace engine::audio {

// Device-side names of uploaded sounds and of the voices that play them; 0 names nothing.
using BufferHandle = std::uint32_t;
using VoiceHandle = std::uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

// A sound output: buffers of samples played on voices, under one master gain. The audio system
// is its only user; it drives every voice and calls advance() once per frame.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // "OpenAL" or "null".
    virtual std::string_view backendName() const = 0;

    // 0 when the device refuses the samples (the reason is logged).
    virtual BufferHandle createBuffer(const PcmData& pcm) = 0;
    // The buffer must not be attached to a voice any more.
    virtual void destroyBuffer(BufferHandle buffer) = 0;

    // 0 when the device has no voice left.
    virtual VoiceHandle createVoice() = 0;
    virtual void destroyVoice(VoiceHandle voice) = 0;

    // Stops the voice and attaches `buffer` (0 detaches).
    virtual void setBuffer(VoiceHandle voice, BufferHandle buffer) = 0;
    virtual void setParams(VoiceHandle voice, const VoiceParams& params) = 0;
    // From the start of the buffer.
    virtual void play(VoiceHandle voice) = 0;
    virtual void pause(VoiceHandle voice) = 0;
    // Continues a paused voice where it was.
    virtual void resume(VoiceHandle voice) = 0;
    virtual void stop(VoiceHandle voice) = 0;
    // A voice that played to the end of its buffer without looping reads Stopped.
    virtual VoiceState state(VoiceHandle voice) const = 0;
    // Seconds into the buffer (0 when stopped).
    virtual double position(VoiceHandle voice) const = 0;
    virtual void seek(VoiceHandle voice, double seconds) = 0;

    virtual void setMasterGain(float gain) = 0;

    // Called once per frame with the unscaled frame time. Devices that play in real time
    // ignore it; simulated ones move their voices forward by that much.
    virtual void advance(float seconds) = 0;
};

} // namespace engine::audio
