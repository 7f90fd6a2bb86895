#pragma once

namespace engine::core {

// Registers the core classes (SceneObject, Component, Transform, DataAsset) with the type
// registry. Every World does so when it is created; calling again does nothing new.
void registerCoreTypes();

} // namespace engine::core
