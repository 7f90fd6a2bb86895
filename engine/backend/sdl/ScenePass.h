#pragma once

#include "engine/backend/sdl/ColorVertexBuffers.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/GpuMeshCache.h"
#include "engine/backend/sdl/TextureCache.h"
#include "engine/render/RenderScene.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::backend::sdl {

// Draws what one camera sees (a collected RenderScene): clears its pixel rectangle, draws the
// opaque items front to back with depth writes, then the blended items back to front (alpha
// or additive) without, lit by the frame's directional light, ambient colour and fog.
// Particle batches become camera-facing quads, gathered into one buffer upload per pass.
class ScenePass {
public:
    ScenePass(GpuMeshCache& meshes, TextureCache& textures);
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    void draw(const render::RenderScene& scene, std::uint64_t frame);

    int drawCalls() const { return drawCalls_; }
    // Bytes of buffer data the pass itself sent (particle quads); meshes count in the cache.
    std::uint64_t uploadedBytes() const { return uploadedBytes_; }

private:
    enum class Blend { None, Alpha, Additive };

    struct MeshUniforms {
        GLint model, viewProjection, normalMatrix, color, toLight, lightColor, ambient,
            cameraPosition, fog, fogColor, texture;
    };
    // Mesh shader variants, compiled at start: textured (1), fog (2), lit (4). A uniform
    // switch would make a software rasteriser pay for every path on every pixel.
    static constexpr int kMeshVariants = 8;
    int meshVariant(bool textured, bool lit) const;
    struct ParticleUniforms {
        GLint viewProjection, texture, soft;
    };

    void setBlend(Blend blend);
    void setDepthWrite(bool write);
    void setCulling(bool cull);
    void bindTexture(GLuint texture);
    void beginMeshes(const render::RenderScene& scene);
    void drawMesh(const render::DrawItem& item, std::uint64_t frame);
    void buildParticles(const render::RenderScene& scene);
    void drawParticles(const render::DrawItem& item, std::size_t batch);

    GpuMeshCache& meshes_;
    TextureCache& textures_;
    std::array<std::unique_ptr<GlProgram>, kMeshVariants> meshPrograms_;
    std::array<MeshUniforms, kMeshVariants> meshUniforms_{};
    GlProgram particleProgram_;
    bool fog_ = false;
    ParticleUniforms particle_{};

    // Particle quads of the whole pass: per batch the first vertex and the count of quads.
    struct ParticleBatch {
        std::uint32_t firstQuad = 0;
        std::uint32_t quads = 0;
    };
    std::vector<float> particleVertices_;
    std::vector<ParticleBatch> batches_;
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
