#pragma once

#include "engine/math/Vector3.h"
#include "engine/render/MeshShape.h"

namespace engine::render {

class Mesh;

// Procedural meshes. Generation is deterministic: the same arguments give the same arrays.
// Shapes are centred on their origin unless said otherwise; y is up.
class MeshFactory {
public:
    // Blend shapes of the ladder step: a downward bend of the rung, a swelling of the rung, and
    // the spikes of a danger step pushed out of the rung (index 2).
    static constexpr int kStepBendShape = 0;
    static constexpr int kStepSwellShape = 1;
    static constexpr int kStepSpikesShape = 2;
    // Blend shape of the gate: both doors slid open (100 = open, 0 = closed).
    static constexpr int kGateOpenShape = 0;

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
    //   LadderStep  size.x = rung length (1.6), size.y = rung diameter (0.12); the rung lies
    //               along x with a bracket at each end; segments = around the rung (12)
    //   Gate        size.x = opening width (2), size.y = door thickness (0.1), size.z = opening
    //               depth (1.2); two horizontal doors in a frame, sliding apart along x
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
    static Mesh& ladderStep(float length = 1.6f, float rungRadius = 0.06f);
    static Mesh& gate(float width = 2.0f, float depth = 1.2f);
    static Mesh& humanoid(float height = 1.8f);
};

} // namespace engine::render
