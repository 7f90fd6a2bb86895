#pragma once

#include "engine/audio/AudioClipError.h"
#include "engine/audio/PcmData.h"
#include "engine/core/DataAsset.h"
#include "engine/reflect/Reflected.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine::audio {

// A decoded sound, shared by every player that refers to it. Clips are data assets owned by the
// running world: make them with the factories below (or load them from asset files), never
// delete them. Samples never change after loading; devices upload them once per clip.
class AudioClip : public core::DataAsset {
public:
    CLIMB_REFLECTED(AudioClip);

    AudioClip() = default;
    explicit AudioClip(PcmData pcm) : pcm_(std::move(pcm)) {}
    ~AudioClip() override;

    // Decodes a WAV or Ogg Vorbis file into a new clip of the running world, named after the
    // file's stem. Throws AudioClipError with the file name and the reason.
    static AudioClip& loadFile(const std::filesystem::path& path);
    // The same from bytes in memory; `name` names the clip and its errors.
    static AudioClip& loadMemory(std::string name, std::span<const std::uint8_t> bytes);
    // A clip of samples made in code.
    static AudioClip& create(std::string name, PcmData pcm);

    // Sound file decoded when the asset finishes loading, if the clip holds no samples yet
    // (asset files name their sound this way); relative to the asset database's root when one
    // is installed. Failures are logged as errors and leave the clip empty.
    std::string file;

    int frequency() const { return pcm_.frequency; }
    int channels() const { return pcm_.channels; }
    SampleFormat format() const { return pcm_.format; }
    // Frames: samples per channel.
    std::int64_t sampleCount() const { return pcm_.sampleCount(); }
    // Seconds.
    double length() const { return pcm_.length(); }
    bool empty() const { return pcm_.empty(); }

    // Interleaved samples; only the span matching format() is non-empty.
    std::span<const std::int16_t> samples16() const { return pcm_.int16; }
    std::span<const float> samplesFloat() const { return pcm_.float32; }
    const PcmData& pcm() const { return pcm_; }

protected:
    void onEnable() override;

private:
    PcmData pcm_;
};

} // namespace engine::audio
