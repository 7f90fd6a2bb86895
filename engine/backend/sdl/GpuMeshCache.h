#pragma once

#include "engine/object/ObjectId.h"

#include <cstdint>
#include <epoxy/gl.h>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine::render {
class Mesh;
}

namespace engine::backend::sdl {

// A mesh in GPU buffers bound together in one vertex array: position, normal, uv, colour at
// attribute locations 0..3 and 32-bit indices. A plain mesh interleaves all four in `vbo` (12
// floats per vertex); a blend-shaped copy keeps uv and colour in `vbo` and the positions and
// normals it rewrites in `stream` (6 floats per vertex each).
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint stream = 0;
};

// Keeps one GPU copy per mesh and uploads it again only when the mesh's version changes.
// Renderers that bend a mesh with blend-shape weights get their own copy; a change of weights
// rewrites only the positions and normals of the vertices the changed shapes move. Entries not
// drawn for a while are released, so destroyed meshes do not keep GPU memory. Needs a current
// GL context for its whole life.
class GpuMeshCache {
public:
    static constexpr int kFloatsPerVertex = 12;
    static constexpr int kStreamFloatsPerVertex = 6;
    // Every vertex array also has these attribute locations on per instance (divisor 1) for
    // the drawer to point at its instance data before each draw.
    static constexpr GLuint kFirstInstanceLocation = 4;
    static constexpr GLuint kInstanceLocations = 7;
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

    // Buffer uploads so far: a mesh or blended copy counts once per upload, whole or partial.
    int uploads() const { return uploads_; }
    // Bytes of vertex and index data sent so far.
    std::uint64_t uploadedBytes() const { return uploadedBytes_; }
    int size() const { return static_cast<int>(meshes_.size() + blended_.size()); }

private:
    struct Entry {
        GpuMesh gpu;
        object::ObjectId id;
        std::uint32_t version = 0;
        std::uint64_t lastUsed = 0;
        bool uploaded = false;
    };
    // Vertices [begin, end) of a mesh.
    struct VertexRange {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    struct BlendedEntry {
        Entry entry;
        const render::Mesh* mesh = nullptr;
        std::vector<float> weights;
        // Per blend shape: the vertices it moves.
        std::vector<VertexRange> moved;
    };

    static void create(GpuMesh& gpu, bool blended);
    static void release(GpuMesh& gpu);
    bool current(const Entry& entry, const render::Mesh& mesh) const;
    void upload(Entry& entry, const render::Mesh& mesh);
    void uploadBlended(BlendedEntry& blended, const render::Mesh& mesh,
                       std::span<const float> weights);
    void updateBlended(BlendedEntry& blended, const render::Mesh& mesh,
                       std::span<const float> weights);
    void uploadIndices(const GpuMesh& gpu, const render::Mesh& mesh);
    void fillVertices(const render::Mesh& mesh);
    void fillStream(const render::Mesh& mesh, std::span<const float> weights, VertexRange range);
    void sent(std::size_t bytes);

    std::unordered_map<const render::Mesh*, Entry> meshes_;
    std::unordered_map<const void*, BlendedEntry> blended_;
    std::vector<float> vertices_; // staging, reused
    int uploads_ = 0;
    std::uint64_t uploadedBytes_ = 0;
};

} // namespace engine::backend::sdl
