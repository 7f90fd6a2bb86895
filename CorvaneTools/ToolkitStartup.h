#pragma once

namespace CorvaneTools {

// Adds the toolkit's start-up hooks (engine::core::StartupHooks), which run before the first
// scene: one instance of every auto-initialized singleton, and the singleton data assets
// loaded from the packaged resources. Both register the toolkit's types first. Adding twice
// adds nothing more.
void installToolkitStartup();

} // namespace CorvaneTools
