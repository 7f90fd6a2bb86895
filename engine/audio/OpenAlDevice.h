#pragma once

#include "engine/audio/AudioDevice.h"

#include <AL/alc.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

// Sound through OpenAL Soft. Each clip is uploaded whole into one buffer; each voice is one
// OpenAL source in listener-relative mode (the audio system places sounds around the ear, so
// the OpenAL listener stays at the origin and only carries the master gain).
//
// Two kinds: the default output device, which plays in real time, and a loopback device that
// mixes only inside advance() (dt worth of frames each time, into memory), which makes it
// usable without a sound card and frame-exact in tests.
class OpenAlDevice final : public AudioDevice {
public:
    // Null, with the reason in `failure`, when there is no output (no sound card).
    static std::unique_ptr<OpenAlDevice> openDefault(std::string& failure);
    // Stereo float mixing at `frequency`; null with the reason when the library cannot do it.
    static std::unique_ptr<OpenAlDevice> openLoopback(int frequency, std::string& failure);

    ~OpenAlDevice() override;
    OpenAlDevice(const OpenAlDevice&) = delete;
    OpenAlDevice& operator=(const OpenAlDevice&) = delete;

    std::string_view backendName() const override { return "OpenAL"; }
    // The output's name as OpenAL reports it.
    const std::string& deviceName() const { return deviceName_; }
    bool isLoopback() const { return loopback_; }

    BufferHandle createBuffer(const PcmData& pcm) override;
    void destroyBuffer(BufferHandle buffer) override;
    VoiceHandle createVoice() override;
    void destroyVoice(VoiceHandle voice) override;
    void setBuffer(VoiceHandle voice, BufferHandle buffer) override;
    void setParams(VoiceHandle voice, const VoiceParams& params) override;
    void play(VoiceHandle voice) override;
    void pause(VoiceHandle voice) override;
    void resume(VoiceHandle voice) override;
    void stop(VoiceHandle voice) override;
    VoiceState state(VoiceHandle voice) const override;
    double position(VoiceHandle voice) const override;
    void seek(VoiceHandle voice, double seconds) override;
    void setMasterGain(float gain) override;
    void advance(float seconds) override;

    // Loopback only: the interleaved stereo frames mixed by the last advance().
    std::span<const float> lastMix() const { return mix_; }
    int mixFrequency() const { return mixFrequency_; }

private:
    OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback, int mixFrequency);
    // Several engines may each hold a device: make ours current before every call.
    void makeCurrent() const;
    int bufferFrequency(VoiceHandle voice) const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    bool floatBuffers_ = false;
    int mixFrequency_ = 0;
    double mixCarry_ = 0.0;
    std::vector<float> mix_;
    std::string deviceName_;
};

} // namespace engine::audio
