#pragma once

#include "engine/core/ObjectId.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine::render {
class Mesh;
}

namespace engine::backend::sdl {

// A mesh in GPU buffers: interleaved position, normal, uv, colour (12 floats per vertex,
// attribute locations 0..3) and 32-bit indices, bound together in one vertex array.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
};

// Keeps one GPU copy per mesh and uploads it again only when the mesh's version changes.
// Renderers that bend a mesh with blend-shape weights get their own vertex buffer, rewritten
// only when the weights or the mesh change. Entries not drawn for a while are released, so
// destroyed meshes do not keep GPU memory. Needs a current GL context for its whole life.
class GpuMeshCache {
public:
    static constexpr int kFloatsPerVertex = 12;
    // Entries unused for this many frames are released by sweep().
    static constexpr std::uint64_t kKeepFrames = 120;

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    const GpuMesh& mesh(const render::Mesh& mesh, std::uint64_t frame);
    // The mesh with the weights (0..100 per blend shape) applied, cached per `owner`.
    const GpuMesh& blended(const void* owner, const render::Mesh& mesh,
                           std::span<const float> weights, std::uint64_t frame);
    void sweep(std::uint64_t frame);

    // Buffer uploads so far (vertex data of a mesh or blended copy counts once per upload).
    int uploads() const { return uploads_; }
    // Bytes of vertex and index data sent so far.
    std::uint64_t uploadedBytes() const { return uploadedBytes_; }
    int size() const { return static_cast<int>(meshes_.size() + blended_.size()); }

private:
    struct Entry {
        GpuMesh gpu;
        core::ObjectId id;
        std::uint32_t version = 0;
        std::uint64_t lastUsed = 0;
        bool uploaded = false;
    };
    struct BlendedEntry {
        Entry entry;
        const render::Mesh* mesh = nullptr;
        std::vector<float> weights;
    };

    static void create(GpuMesh& gpu);
    static void release(GpuMesh& gpu);
    void upload(Entry& entry, const render::Mesh& mesh, std::span<const float> weights);
    void fillVertices(const render::Mesh& mesh, std::span<const float> weights);

    std::unordered_map<const render::Mesh*, Entry> meshes_;
    std::unordered_map<const void*, BlendedEntry> blended_;
    std::vector<float> vertices_; // staging, reused
    int uploads_ = 0;
    std::uint64_t uploadedBytes_ = 0;
};

} // namespace engine::backend::sdl
