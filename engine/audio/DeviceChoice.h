#pragma once

namespace engine::audio {

// Which output an audio system opens.
//   Auto   - the default OpenAL output; without one (no sound card) the null device, with one
//            info line in the log.
//   OpenAl - the same, but failing to open the output is logged as a warning.
//   Null   - the null device: silence with exact timing.
// The environment variable CLIMB_AUDIO overrides: "null" forces the null device for every
// choice; "openal" and "auto" replace Auto only.
enum class DeviceChoice { Auto, OpenAl, Null };

} // namespace engine::audio
