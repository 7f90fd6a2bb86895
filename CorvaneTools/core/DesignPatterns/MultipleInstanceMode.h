#pragma once

namespace CorvaneTools::Core::DesignPatterns {

// Which of two live singleton instances survives: Replace destroys the registered one, Ignore the
// newcomer.
enum class MultipleInstanceMode : int { Replace = 0, Ignore = 1 };

} // namespace CorvaneTools::Core::DesignPatterns
