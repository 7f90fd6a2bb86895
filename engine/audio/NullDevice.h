#pragma once

#include "engine/audio/AudioDevice.h"

#include <cstddef>
#include <vector>

namespace engine::audio {

// No sound card: plays silence with exact timing. Each advance() moves every playing voice by
// seconds x pitch, wrapping looping voices and stopping the others at the end of their buffer,
// so playback states change on the same frames as on a real device. Used in tests and on CI.
class NullDevice final : public AudioDevice {
public:
    struct Buffer {
        bool live = false;
        double length = 0.0; // seconds
        int channels = 0;
        int frequency = 0;
    };
    struct Voice {
        bool live = false;
        BufferHandle buffer = 0;
        VoiceState state = VoiceState::Stopped;
        double position = 0.0; // seconds
        VoiceParams params;
    };

    NullDevice();

    std::string_view backendName() const override { return "null"; }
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
    void setMasterGain(float gain) override { masterGain_ = gain; }
    void advance(float seconds) override;

    // Inspection, for tests.
    float masterGain() const { return masterGain_; }
    const Voice& voice(VoiceHandle voice) const;
    std::size_t liveVoices() const;
    std::size_t liveBuffers() const;

private:
    Voice& at(VoiceHandle voice);

    // Handles are index + 1; slots are reused.
    std::vector<Buffer> buffers_;
    std::vector<Voice> voices_;
    float masterGain_ = 1.0f;
};

} // namespace engine::audio
