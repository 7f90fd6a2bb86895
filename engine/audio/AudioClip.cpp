// GCC 12 reports a false -Wrestrict at -O3 in the type registry's name checks (string
// concatenation inlined into TypeBuilder); the registry is being changed to build those
// strings out of line.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioClipError.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine::audio {

CLIMB_REFLECT(AudioClip) {
    type.field("file", &AudioClip::file);
}

AudioClip::~AudioClip() {
    // Players of this clip stop and its device buffer goes.
    if (AudioSystem* system = AudioSystem::currentOrNull()) {
        system->forgetClip(id());
    }
}

AudioClip& AudioClip::loadFile(const std::filesystem::path& path) {
    return create(path.stem().string(), AudioDecoder::decodeFile(path));
}

AudioClip& AudioClip::loadMemory(std::string name, std::span<const std::uint8_t> bytes) {
    PcmData pcm = AudioDecoder::decode(bytes, name);
    return create(std::move(name), std::move(pcm));
}

AudioClip& AudioClip::create(std::string name, PcmData pcm) {
    auto& clip = core::World::current().createDataAsset<AudioClip>(std::move(pcm));
    clip.setName(std::move(name));
    clip.notifyLoaded();
    return clip;
}

void AudioClip::onEnable() {
    if (file.empty() || !empty()) {
        return;
    }
    try {
        pcm_ = AudioDecoder::decodeFile(file);
    } catch (const AudioClipError& error) {
        log::Log::error(error.what());
    }
}

} // namespace engine::audio
