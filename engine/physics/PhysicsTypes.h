#pragma once

namespace engine::physics {

// Registers the physics components with the type registry (scene files, the console), as
// "engine.physics.Rigidbody", "engine.physics.BoxCollider" and so on. Call once at start-up.
void registerPhysicsTypes();

} // namespace engine::physics
