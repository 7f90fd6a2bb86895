/*
 * Maps each pulse to its enumerator's name; a value cast from outside the enum falls through to
 * "Unknown".
 */
#include "engine/device/HapticPulse.h"

namespace engine::device {

std::string_view hapticPulseName(HapticPulse pulse) {
    switch (pulse) {
    case HapticPulse::Light:
        return "Light";
    case HapticPulse::Heavy:
        return "Heavy";
    case HapticPulse::Success:
        return "Success";
    }
    return "Unknown";
}

} // namespace engine::device
