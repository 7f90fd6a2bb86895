#pragma once

#include "engine/backend/sdl/ColorVertexBuffers.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/GpuMeshCache.h"
#include "engine/backend/sdl/StreamBuffer.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/render/RenderScene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine::backend::sdl {

// Draws what one camera sees (a collected RenderScene): clears its pixel rectangle, draws the
// opaque items front to back with depth writes, then the blended items back to front (alpha
// or additive) without, lit by the frame's directional light, ambient colour and fog.
//
// Items that share a mesh (or a renderer's blend-shaped copy), sub-mesh and material go in one
// instanced draw, their model and normal matrices in one instance buffer, uploaded when they
// differ from the last pass's.
// Among opaque items of one render queue and sorting order, every such group becomes one draw,
// placed where its nearest member was (depth testing makes their order free); blended items
// keep their back-to-front order, so only neighbours in it share a draw. Particle batches
// become camera-facing quads in one buffer upload per pass; neighbouring systems that look
// alike (blend mode and texture) share a draw.
class ScenePass {
public:
    ScenePass(GpuMeshCache& meshes, TextureCache& textures);
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    void draw(const render::RenderScene& scene, std::uint64_t frame);

    int drawCalls() const { return drawCalls_; }
    // Bytes of buffer data the pass itself sent (instances, particle quads); meshes count in
    // the cache.
    std::uint64_t uploadedBytes() const { return uploadedBytes_; }

private:
    enum class Blend { None, Alpha, Additive };

    struct MeshUniforms {
        GLint viewProjection, color, toLight, lightColor, ambient, cameraPosition, fog, fogColor,
            texture;
    };
    // Mesh shader variants, compiled at start: textured (1), fog (2), lit (4). A uniform
    // switch would make a software rasteriser pay for every path on every pixel.
    static constexpr int kMeshVariants = 8;
    int meshVariant(bool textured, bool lit) const;
    struct ParticleUniforms {
        GLint viewProjection, texture, soft;
    };

    // One draw call: instances [first, first + count) of the first item's mesh, sub-mesh and
    // material, or quads [first, first + count) of particles (then `gpu` is null).
    struct Batch {
        const render::DrawItem* item = nullptr;
        const GpuMesh* gpu = nullptr;
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    // What an instance attribute stream holds per item (column-major matrices).
    struct Instance {
        std::array<float, 16> model;
        std::array<float, 9> normal;
    };
    // Opaque items sort by these to find the groups that share a draw.
    struct GroupKey {
        const GpuMesh* gpu;
        int subMesh;
        const render::Material* material;
        std::uint32_t index;
    };
    struct Group {
        std::uint32_t firstKey;
        std::uint32_t count;
    };
    // How a particle batch is drawn; systems that agree on it can share a draw.
    struct ParticleLook {
        bool additive = false;
        bool textured = false;
        GLuint texture = 0;
        bool operator==(const ParticleLook&) const = default;
    };

    void setBlend(Blend blend);
    void setDepthWrite(bool write);
    void setCulling(bool cull);
    void bindTexture(GLuint texture);
    void beginMeshes(const render::RenderScene& scene);

    const GpuMesh& gpuMesh(const render::DrawItem& item, std::uint64_t frame);
    void plan(const render::RenderScene& scene, std::uint64_t frame);
    void planOpaqueSection(std::span<const render::DrawItem> items, std::uint64_t frame);
    void planTransparent(const render::RenderScene& scene, std::uint64_t frame);
    void addInstance(const render::DrawItem& item);
    void addParticles(const render::DrawItem& item, const math::Vector3& right,
                      const math::Vector3& up);
    ParticleLook particleLook(const render::DrawItem& item);
    void uploadPlan();
    void drawMeshes(const Batch& batch);
    void drawParticles(const Batch& batch);

    GpuMeshCache& meshes_;
    TextureCache& textures_;
    std::array<std::unique_ptr<GlProgram>, kMeshVariants> meshPrograms_;
    std::array<MeshUniforms, kMeshVariants> meshUniforms_{};
    GlProgram particleProgram_;
    bool fog_ = false;
    ParticleUniforms particle_{};

    // The pass's draws in order, their instances and particle quads; all keep their capacity.
    std::vector<Batch> opaqueBatches_;
    std::vector<Batch> transparentBatches_;
    std::vector<Instance> instances_;
    std::vector<Instance> sentInstances_; // what the instance buffer holds
    std::vector<GroupKey> keys_;
    std::vector<Group> groups_;
    StreamBuffer instanceBuffer_{GL_ARRAY_BUFFER};
    std::vector<float> particleVertices_;
    std::uint32_t particleQuads_ = 0;
    ColorVertexBuffers particleBuffers_;
    // Quads the index buffer holds; it grows, never shrinks.
    std::uint32_t quadIboCapacity_ = 0;

    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint texture_ = 0;
    Blend blend_ = Blend::None;
    bool depthWrite_ = true;
    bool cull_ = true;
    int drawCalls_ = 0;
    std::uint64_t uploadedBytes_ = 0;
};

} // namespace engine::backend::sdl
