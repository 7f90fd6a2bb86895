/*
 * Turns the live renderers and particle systems into sorted draw lists for one camera. collect
 * copies the camera state, derives the frustum planes and reads the lighting, then gathers items
 * and finally sorts them. That order matters: culling needs the planes, and depths need the view
 * matrix. Each gathered item gets a small key in the opaque or transparent list, and the sorted
 * keys decide the order in which items are copied out.
 */
#include "engine/render/RenderScene.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

using math::Matrix4x4;
using math::Vector3;
using math::Vector4;

void RenderScene::collect(const Camera& camera) {
    // Only the pointer is kept for camera(); the values below are copies and do not follow later
    // camera changes.
    camera_ = &camera;
    view_ = camera.worldToCameraMatrix();
    projection_ = camera.projectionMatrix();
    viewProjection_ = projection_ * view_;
    cameraPosition_ = view_.inverse().getPosition();
    pixelRect_ = camera.pixelRect();
    clearMode_ = camera.clearMode;
    clearColor_ = camera.backgroundColor;

    // Frustum planes (a, b, c, d) with a*x + b*y + c*z + d >= 0 inside, from the rows of the
    // clip matrix (clip z in [-w, w]).
    const Vector4 r0 = viewProjection_.getRow(0);
    const Vector4 r1 = viewProjection_.getRow(1);
    const Vector4 r2 = viewProjection_.getRow(2);
    const Vector4 r3 = viewProjection_.getRow(3);
    // Left, right, bottom, top, near, far. They stay unnormalised because inFrustum looks only at
    // the sign of the result.
    planes_ = {{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2}};

    // Starting from defaults keeps the previous frame's light from lingering when there is no
    // directional light now.
    lighting_ = FrameLighting{};
    if (const Light* light = Light::mainDirectional()) {
        lighting_.hasDirectional = true;
        lighting_.direction = light->direction();
        lighting_.color = light->color;
        lighting_.intensity = light->intensity;
        lighting_.castShadows = light->castShadows;
    }
    lighting_.ambient = RenderSettings::ambientLight();
    lighting_.fog = RenderSettings::fogEnabled();
    lighting_.fogColor = RenderSettings::fogColor();
    lighting_.fogStart = RenderSettings::fogStart();
    lighting_.fogEnd = RenderSettings::fogEnd();

    // Keys hold indices into gathered_, so all three are emptied together.
    gathered_.clear();
    opaqueKeys_.clear();
    transparentKeys_.clear();
    culled_ = 0;
    collectRenderers(camera);
    collectParticles(camera);
    sortLists();
}

// Rejects a box only when it lies wholly behind one plane; reach is how far the box extends along
// that plane's normal. For plane (1, 0, 0, 1) and x extent 1, a centre at x = -1.5 gives 0.5 and
// passes, while -2.5 gives -0.5 and fails. A box outside near a frustum corner can still pass,
// which costs a draw but loses nothing visible.
bool RenderScene::inFrustum(const Bounds& bounds) const {
    const Vector3& c = bounds.center;
    const Vector3& e = bounds.extents;
    for (const Vector4& p : planes_) {
        const float reach = e.x * std::fabs(p.x) + e.y * std::fabs(p.y) + e.z * std::fabs(p.z);
        if (p.x * c.x + p.y * c.y + p.z * c.z + p.w + reach < 0.0f) {
            return false;
        }
    }
    return true;
}

void RenderScene::collectRenderers(const Camera& camera) {
    for (Renderer* renderer : Renderer::all()) {
        const int layer = renderer->sceneObject().layer();
        if (!camera.drawsLayer(layer)) {
            continue;
        }
        // Runs before the mesh, bounds and weights are read, and also for renderers that are then
        // culled.
        renderer->prepareDraw();
        const Mesh* mesh = renderer->drawMesh();
        if (mesh == nullptr || mesh->vertexCount() == 0) {
            continue;
        }
        const Matrix4x4& localToWorld = renderer->transform().localToWorldMatrix();
        const Bounds world = renderer->drawBounds(*mesh).transformed(localToWorld);
        if (frustumCulling && !inFrustum(world)) {
            ++culled_;
            continue;
        }
        // One depth serves all sub-meshes of the renderer, so among those with equal queues the
        // sort falls through to the sub-mesh index.
        const float depth = view_.multiplyPoint3x4(world.center).z;
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            const Material* material = renderer->drawMaterial(s);
            if (material == nullptr) {
                continue;
            }
            DrawItem item;
            item.renderer = renderer;
            item.mesh = mesh;
            item.subMesh = s;
            item.material = material;
            item.localToWorld = localToWorld;
            item.color = material->color();
            item.blendWeights = renderer->drawBlendWeights();
            item.viewDepth = depth;
            item.renderQueue = material->renderQueue();
            item.sortingOrder = renderer->sortingOrder;
            item.layer = layer;
            item.castShadows = renderer->castShadows;
            item.receiveShadows = renderer->receiveShadows;
            item.sequence = renderer->sequence();
            add(item);
        }
    }
}

void RenderScene::collectParticles(const Camera& camera) {
    for (ParticleSystem* system : ParticleSystem::all()) {
        const int layer = system->sceneObject().layer();
        if (system->particleCount() == 0 || !camera.drawsLayer(layer)) {
            continue;
        }
        const Material* material = system->material.get();
        DrawItem item;
        item.particleSystem = system;
        item.material = material;
        item.localToWorld = system->particleToWorldMatrix();
        item.color = material ? material->color() : math::Color::white;
        // A view of the system's own buffer, not a copy: simulating, emitting or clearing after
        // collect changes what it refers to, so draw before the next update.
        item.particles = system->particles();
        // Depth is that of the system's transform, even when its world-space particles have
        // drifted elsewhere.
        item.viewDepth = view_.multiplyPoint3x4(system->transform().position()).z;
        item.renderQueue = material ? material->renderQueue() : kTransparentQueue;
        item.layer = layer;
        item.sequence = system->sequence();
        add(item);
    }
}

void RenderScene::add(const DrawItem& item) {
    // The index is the size before the push, which is the slot the item then takes.
    const SortKey key{item.renderQueue, item.sortingOrder,
                      item.viewDepth,   item.subMesh,
                      item.sequence,    static_cast<std::uint32_t>(gathered_.size())};
    gathered_.push_back(item);
    (item.renderQueue >= kFirstTransparentQueue ? transparentKeys_ : opaqueKeys_).push_back(key);
}

// Items at depths 3 and 8 come out as 3, 8 normally and as 8, 3 with farFirst. std::sort is not
// stable, so sequence and sub-mesh break the remaining ties; without them, equal items could swap
// places between frames.
void RenderScene::sortInto(std::vector<SortKey>& keys, bool farFirst,
                           const std::vector<DrawItem>& items, std::vector<DrawItem>& out) {
    std::sort(keys.begin(), keys.end(), [farFirst](const SortKey& a, const SortKey& b) {
        if (a.renderQueue != b.renderQueue) {
            return a.renderQueue < b.renderQueue;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder < b.sortingOrder;
        }
        if (a.viewDepth != b.viewDepth) {
            return farFirst ? a.viewDepth > b.viewDepth : a.viewDepth < b.viewDepth;
        }
        if (a.sequence != b.sequence) {
            return a.sequence < b.sequence;
        }
        return a.subMesh < b.subMesh;
    });
    out.clear();
    for (const SortKey& key : keys) {
        out.push_back(items[key.index]);
    }
}

// Both output lists are rebuilt here, so spans taken from opaque() or transparent() before this
// collect are no longer valid.
void RenderScene::sortLists() {
    sortInto(opaqueKeys_, false, gathered_, opaque_);
    sortInto(transparentKeys_, true, gathered_, transparent_);
}

} // namespace engine::render
