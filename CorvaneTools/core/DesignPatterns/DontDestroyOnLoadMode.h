#pragma once

namespace CorvaneTools::Core::DesignPatterns {

// Whether a singleton's scene object persists across scene loads.
enum class DontDestroyOnLoadMode : int { Enable = 0, Disable = 1 };

} // namespace CorvaneTools::Core::DesignPatterns
