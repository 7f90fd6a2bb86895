#pragma once

namespace CorvaneTools::Core::DesignPatterns {

// What removing a singleton instance destroys: the component alone or its whole scene object.
enum class DestroyMode : int { Component = 0, SceneObject = 1 };

} // namespace CorvaneTools::Core::DesignPatterns
