/*
 * Builds the gate geometry from three size fields and registers those fields. Both ways in,
 * `create` and enabling an empty mesh, end in the same builder, which adds the doors with their
 * sliding shape and then the fixed frame.
 */
#include "_Game/Scripts/Ladder/GateMesh.h"

#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/MeshBuilder.h"

using engine::math::Matrix4x4;
using engine::math::Vector3;
using engine::render::MeshBuilder;

CLIMB_REFLECT(GateMesh) {
    type.base<engine::render::Mesh>()
        .field("width", &GateMesh::width)
        .field("thickness", &GateMesh::thickness)
        .field("depth", &GateMesh::depth);
}

namespace {

// Two doors side by side closing a rectangular opening in a frame; blend shape 0 slides each
// door outward by its own width.
void buildGate(MeshBuilder& b, float width, float thickness, float depth) {
    // Must stay the first shape added, since kOpenShape is 0.
    const int open = b.addBlendShape("Open");
    const float frame = 0.075f * width;
    for (const float side : {-1.0f, 1.0f}) {
        const std::uint32_t first = b.vertexCount();
        b.addBox(Matrix4x4::translate({side * width * 0.25f, 0, 0}),
                 {width * 0.5f, thickness, depth});
        // At width 2 each door is 1 wide and centred at x = -0.5 or 0.5. Fully open, it has moved
        // by 1 to -1.5 or 1.5, clear of the opening.
        b.addBlendDeltas(open, first, b.vertexCount(), [&](const Vector3&) {
            return Vector3{side * width * 0.5f, 0, 0};
        });
    }
    // The frame gets no deltas, so it stays put. The side bars run the full depth plus both
    // corners, and the other two span only the width, so the bars meet without overlapping.
    for (const float side : {-1.0f, 1.0f}) {
        b.addBox(Matrix4x4::translate({side * (width + frame) * 0.5f, 0, 0}),
                 {frame, 1.5f * thickness, depth + 2.0f * frame});
        b.addBox(Matrix4x4::translate({0, 0, side * (depth + frame) * 0.5f}),
                 {width, 1.5f * thickness, frame});
    }
}

} // namespace

GateMesh& GateMesh::create(float width, float depth) {
    auto& mesh = engine::core::World::current().createDataAsset<GateMesh>();
    mesh.setName("Gate");
    // Sizes go in before notifyLoaded, which builds from them; `thickness` keeps its default.
    mesh.width = width;
    mesh.depth = depth;
    mesh.notifyLoaded(); // builds the geometry
    return mesh;
}

void GateMesh::rebuild() {
    MeshBuilder b;
    buildGate(b, width, thickness, depth);
    b.build(*this);
}

void GateMesh::onEnable() {
    // Geometry already present is kept, so a later size change needs a call to `rebuild`.
    if (vertexCount() == 0) {
        rebuild();
    }
}
