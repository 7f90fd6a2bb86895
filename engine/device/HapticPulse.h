#pragma once

#include <string_view>

namespace engine::device {

// The kinds of vibration feedback the game asks for.
enum class HapticPulse { Light, Heavy, Success };

std::string_view hapticPulseName(HapticPulse pulse);

} // namespace engine::device
