#pragma once

#include <string_view>

namespace engine::device {

// What the game runs on.
enum class Platform { Headless, Desktop, Android, IPhone };

// "Headless", "Desktop", "Android", "IPhone".
std::string_view platformName(Platform platform);

} // namespace engine::device
