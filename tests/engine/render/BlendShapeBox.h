#pragma once

#include "engine/core/World.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"

#include <string>

namespace engine::testing {

// A unit box with `shapes` blend shapes, shape i lifting the four top corners by i + 1 and
// leaving the rest: for the renderers' tests, a stand-in for the meshes whose blend shapes game
// code drives.
inline void buildBlendShapeBox(render::Mesh& out, int shapes) {
    render::MeshBuilder b;
    b.addBox(math::Matrix4x4::identity, {1, 1, 1});
    for (int i = 0; i < shapes; ++i) {
        const int shape = b.addBlendShape("Lift" + std::to_string(i));
        b.addBlendDeltas(shape, 0, b.vertexCount(), [i](const math::Vector3& p) {
            return p.y > 0 ? math::Vector3{0, static_cast<float>(i + 1), 0} : math::Vector3{};
        });
    }
    b.build(out);
}

// The same, as a new mesh asset of the current world.
inline render::Mesh& blendShapeBox(int shapes = 3) {
    auto& mesh = core::World::current().createDataAsset<render::Mesh>();
    buildBlendShapeBox(mesh, shapes);
    mesh.notifyLoaded();
    return mesh;
}

} // namespace engine::testing
