#pragma once

#include "engine/reflect/Reflected.h"

namespace engine::render {

// Procedural shapes MeshFactory builds; a mesh asset naming one is generated when it loads.
enum class MeshShape {
    None, // geometry set by code
    Box,
    Cylinder,
    Sphere,
    Capsule,
    Quad,
    Plane,
    Humanoid,
};

CLIMB_REFLECT_EXTERNAL(MeshShape);

} // namespace engine::render
