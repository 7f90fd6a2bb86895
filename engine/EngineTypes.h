#pragma once

namespace engine {

// Registers the reflected classes of every engine module with the type registry: core,
// physics, rendering, user interface, virtual cameras and audio. Scene, template and asset
// files can then name any of them. Call once at start-up, before the first scene loads;
// further calls do nothing.
void registerEngineTypes();

} // namespace engine
