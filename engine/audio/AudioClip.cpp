/*
 * Fills clips with decoded samples by two routes: the factories decode first and then create the
 * clip, while a clip loaded as an asset decodes its reflected file name in onEnable.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClipError.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine::audio {

CLIMB_REFLECT(AudioClip) {
    type.base<core::DataAsset>().field("file", &AudioClip::file);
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
    // Decoded in its own statement, because name is needed as the error source before it is moved.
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
    // Samples already present are kept, so a clip made by create isn't decoded again.
    if (file.empty() || !empty()) {
        return;
    }
    // Relative to the asset root when the game has one, like the asset files naming them.
    std::filesystem::path path = file;
    if (auto* database = assets::AssetDatabase::currentOrNull(); database && path.is_relative()) {
        path = database->root() / path;
    }
    try {
        // A throwing decode never reaches the assignment, so the clip stays empty after the error.
        pcm_ = AudioDecoder::decodeFile(path);
    } catch (const AudioClipError& error) {
        log::Log::error(error.what());
    }
}

} // namespace engine::audio
