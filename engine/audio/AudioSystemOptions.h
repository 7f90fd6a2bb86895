#pragma once

#include "engine/audio/DeviceChoice.h"

namespace engine::audio {

struct AudioSystemOptions {
    DeviceChoice device = DeviceChoice::Auto;
    // Voices playing at once, main clips and one-shots together; a sound asked for beyond
    // that is not played (with a warning).
    int maxVoices = 64;
};

} // namespace engine::audio
