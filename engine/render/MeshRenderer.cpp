/*
 * Finds the mesh through a cached MeshFilter.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Mesh.h"

namespace engine::render {

const Mesh* MeshRenderer::drawMesh() const {
    MeshFilter* filter = filter_.get();
    if (filter == nullptr) {
        filter = getComponent<MeshFilter>();
        filter_ = filter;
    }
    // Null, from a missing filter or an empty mesh reference, makes RenderScene skip this
    // renderer.
    return filter ? filter->mesh().get() : nullptr;
}

CLIMB_REFLECT(MeshRenderer) {
    type.base<Renderer>();
}

} // namespace engine::render
