#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleTypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine::render {

class Material;
class Mesh;
class ParticleSystem;
class Renderer;

// One thing to draw: a sub-mesh of a renderer with one material, or the particles of one
// particle system (then `particleSystem` is set and `mesh` is null).
struct DrawItem {
    const Renderer* renderer = nullptr;
    const ParticleSystem* particleSystem = nullptr;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    // Null only for a particle system without a material (draw with a default).
    const Material* material = nullptr;
    math::Matrix4x4 localToWorld;
    math::Color color = math::Color::white; // the material's colour
    // Skinned renderers: weight (0..100) per blend shape of `mesh`, else empty.
    std::span<const float> blendWeights;
    // Particle systems: the live particles, in the space of localToWorld.
    std::span<const Particle> particles;
    // View-space z (distance in front of the camera) of the item's centre.
    float viewDepth = 0.0f;
    int renderQueue = 0;
    int sortingOrder = 0;
    int layer = 0;
    bool castShadows = false;
    bool receiveShadows = false;
    // Creation order of the component; the last sorting key.
    std::uint64_t sequence = 0;
};

// The light and scene-wide settings the frame is drawn with.
struct FrameLighting {
    bool hasDirectional = false;
    math::Vector3 direction = math::Vector3::down; // the direction the light travels
    math::Color color = math::Color::white;
    float intensity = 0.0f;
    bool castShadows = false;
    math::Color ambient;
    bool fog = false;
    math::Color fogColor;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
};

// What one camera sees this frame, gathered for a backend: the visible renderers and particle
// systems as draw items, opaque ones sorted front to back and blended ones back to front, with
// the camera's matrices and the frame's lighting.
//
// An item is visible when its component is enabled on an active scene object, its layer is in
// the camera's culling mask, it has something to draw (a mesh with vertices and a live
// material for the sub-mesh, or live particles) and, with frustumCulling, its bounds touch the
// view frustum (particle systems are not frustum-culled). Items sort by render queue, then
// sorting order, then distance (opaque near first, blended far first), then creation order.
//
// Keep one RenderScene and collect into it every frame: its lists keep their storage, so a
// steady scene collects without allocating.
class RenderScene {
public:
    bool frustumCulling = true;

    void collect(const Camera& camera);

    const Camera* camera() const { return camera_; }
    const math::Matrix4x4& view() const { return view_; }
    const math::Matrix4x4& projection() const { return projection_; }
    const math::Matrix4x4& viewProjection() const { return viewProjection_; }
    math::Vector3 cameraPosition() const { return cameraPosition_; }
    math::Rect pixelRect() const { return pixelRect_; }
    CameraClearMode clearMode() const { return clearMode_; }
    math::Color clearColor() const { return clearColor_; }
    const FrameLighting& lighting() const { return lighting_; }

    std::span<const DrawItem> opaque() const { return opaque_; }
    std::span<const DrawItem> transparent() const { return transparent_; }
    // Renderers left out by the frustum test in the last collect.
    int culledCount() const { return culled_; }

private:
    void collectRenderers(const Camera& camera);
    void collectParticles(const Camera& camera);
    bool inFrustum(const Bounds& bounds) const;
    void sortLists();

    const Camera* camera_ = nullptr;
    math::Matrix4x4 view_;
    math::Matrix4x4 projection_;
    math::Matrix4x4 viewProjection_;
    math::Vector3 cameraPosition_;
    math::Rect pixelRect_;
    CameraClearMode clearMode_ = CameraClearMode::SolidColor;
    math::Color clearColor_;
    FrameLighting lighting_;
    std::array<math::Vector4, 6> planes_{};
    // Items are gathered unsorted, their small sort keys sorted, and the items then copied out
    // in order (moving the large items around while sorting costs more).
    struct SortKey {
        int renderQueue;
        int sortingOrder;
        float viewDepth;
        int subMesh;
        std::uint64_t sequence;
        std::uint32_t index;
    };
    void add(const DrawItem& item);
    static void sortInto(std::vector<SortKey>& keys, bool farFirst,
                         const std::vector<DrawItem>& items, std::vector<DrawItem>& out);

    std::vector<DrawItem> gathered_;
    std::vector<SortKey> opaqueKeys_;
    std::vector<SortKey> transparentKeys_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    int culled_ = 0;
};

} // namespace engine::render
