#pragma once

namespace CorvaneTools {

// Registers every reflected toolkit class with the type registry (scene and asset loading,
// start-up discovery and the debug console find classes only once registered). Safe to call
// more than once.
void registerToolkitTypes();

} // namespace CorvaneTools
