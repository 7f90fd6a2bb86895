#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflected.h"

namespace engine::audio {

// The ear: sounds are placed relative to its object's position and orientation. One listener
// is used at a time (the earliest enabled); enabling a second one logs a warning. The master
// volume and the global pause are statics here, kept by the current audio system.
class AudioListener : public core::Component {
public:
    CLIMB_REFLECTED(AudioListener);

    AudioListener() = default;
    ~AudioListener() override;

    // Master volume, 0..1 (clamped). 1 with no audio system; setting it without one warns.
    static float volume();
    static void setVolume(float volume);
    // Holds every source that does not ignore listener pause.
    static bool pause();
    static void setPause(bool paused);

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine::audio
