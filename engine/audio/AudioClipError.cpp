/*
 * Composes the message in the base class first, while source and reason are still intact, then
 * moves both into the members.
 */
#include "engine/audio/AudioClipError.h"

#include <fmt/format.h>

namespace engine::audio {

AudioClipError::AudioClipError(std::string source, std::string reason)
    : std::runtime_error(fmt::format("cannot load audio clip '{}': {}", source, reason)),
      source_(std::move(source)), reason_(std::move(reason)) {}

} // namespace engine::audio
