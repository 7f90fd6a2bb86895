/*
 * Forwards pulses to one installed backend, held with the on/off flag in a shared static.
 */
#include "engine/device/Haptics.h"

#include "engine/device/NullHaptics.h"

namespace engine::device {

namespace {

struct HapticsState {
    NullHaptics nullBackend;
    HapticsBackend* backend = &nullBackend;
    bool enabled = true;
};

HapticsState& state() {
    static HapticsState instance;
    return instance;
}

} // namespace

void Haptics::play(HapticPulse pulse) {
    if (state().enabled) {
        state().backend->play(pulse);
    }
}

bool Haptics::enabled() {
    return state().enabled;
}
void Haptics::setEnabled(bool enabled) {
    state().enabled = enabled;
}

void Haptics::setBackend(HapticsBackend* backend) {
    // Null maps to the built-in backend, so the pointer is never null and play() and backend() can
    // dereference it without a check.
    state().backend = backend ? backend : &state().nullBackend;
}

HapticsBackend& Haptics::backend() {
    return *state().backend;
}

} // namespace engine::device
