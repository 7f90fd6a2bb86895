/*
 * Feeds the render module's asset and component classes to the reflection registry in a single
 * call. Renderer is abstract but is listed as well, because its reflection block holds the
 * properties its derived renderers build on.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::render {

void registerRenderTypes() {
    reflect::registerTypes<Material, Mesh, MeshFilter, Renderer, MeshRenderer, SkinnedMeshRenderer,
                           Camera, Light, ParticleSystem, AnimatorController, Animator>();
}

} // namespace engine::render
