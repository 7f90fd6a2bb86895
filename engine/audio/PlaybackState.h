#pragma once

namespace engine::audio {

// State of an audio source's main clip.
enum class PlaybackState { Stopped, Playing, Paused };

} // namespace engine::audio
