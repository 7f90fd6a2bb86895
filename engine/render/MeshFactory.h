#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/MeshShape.h"

namespace engine::render {

class Mesh;

// Procedural meshes of generic shapes. Generation is deterministic: the same arguments give the
// same arrays. Shapes are centred on their origin unless said otherwise; y is up. Meshes of a
// game's own objects are the game's: a Mesh subclass building itself (see Mesh::rebuild).
class MeshFactory {
public:
    // Replaces the geometry of `out` with `shape`. `size` components that are 0 and a
    // `segments` of 0 take the shape's defaults:
    //   Box         size = edge lengths (1, 1, 1)
    //   Cylinder    size.x = diameter (1), size.y = height (2); along y; segments 24
    //   Sphere      size.x = diameter (1); segments 24 around, half as many rings
    //   Capsule     size.x = diameter (1), size.y = full height (2); along y; segments 24
    //   Quad        size.x, size.y (1, 1); in the xy plane facing -z (towards a camera
    //               behind it looking along +z)
    //   Plane       size.x, size.z (10, 10); in the xz plane facing up; segments = cells per
    //               side (10)
    //   Humanoid    size.y = standing height (1.8); feet at the origin, facing +z
    static void build(Mesh& out, MeshShape shape, const math::Vector3& size = {}, int segments = 0);

    // A new mesh asset in the current world, with its shape description set (so it can be
    // rebuilt and saved as a description) and named after the shape.
    static Mesh& create(MeshShape shape, const math::Vector3& size = {}, int segments = 0);

    static Mesh& box(const math::Vector3& size = math::Vector3::one);
    static Mesh& cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static Mesh& sphere(float radius = 0.5f, int segments = 24);
    static Mesh& capsule(float radius = 0.5f, float height = 2.0f, int segments = 24);
    static Mesh& quad(float width = 1.0f, float height = 1.0f);
    static Mesh& plane(float width = 10.0f, float depth = 10.0f, int cells = 10);
    static Mesh& humanoid(float height = 1.8f);
};

} // namespace engine::render
