#pragma once

namespace CorvaneTools::Core::DesignPatterns {

// Whether an access may create the singleton when none exists.
enum class AutoCreateMode : int { Enable = 0, Disable = 1 };

} // namespace CorvaneTools::Core::DesignPatterns
