/*
 * Keeps GPU copies of meshes and sends data again only when it differs from what was last sent.
 * mesh() serves the plain form, one copy per mesh with whole vertices in one buffer. blended()
 * keeps one copy per owner, split in two: uv and colour stay put, while position and normal sit in
 * a second buffer that weight changes rewrite in part. Both fill the shared staging array
 * vertices_, so each fill must be sent before the next. Entries carry the frame of their last use,
 * by which sweep() drops old ones. A current GL context is needed throughout, the destructor
 * included.
 */
#include "engine/backend/sdl/GpuMeshCache.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <initializer_list>

namespace engine::backend::sdl {

namespace {

// Points consecutive attribute locations from `first` at `buffer`, `sizes` floats each, packed
// in that order into vertices of `floatsPerVertex` floats.
void pointAttributes(GLuint buffer, int floatsPerVertex, GLuint first,
                     std::initializer_list<GLint> sizes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(floatsPerVertex * sizeof(float));
    std::size_t offset = 0;
    GLuint location = first;
    for (GLint size : sizes) {
        glEnableVertexAttribArray(location);
        // The vertex array records the buffer bound at this moment, so that buffer's storage can
        // be replaced later without setting the attributes again.
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        // Sizes {3, 3, 2, 4} start at floats 0, 3, 6 and 8, that is bytes 0, 12, 24 and 32.
        offset += static_cast<std::size_t>(size);
        ++location;
    }
}

// Shapes past the end of the list count as weight 0, so a short list and one padded with zeros
// compare alike.
float weightAt(std::span<const float> weights, std::size_t shape) {
    return shape < weights.size() ? weights[shape] : 0.0f;
}

// Vertex i's position and normal with the weights applied (deltas scaled by weight / 100).
void putShape(const render::Mesh& mesh, std::span<const float> weights, std::size_t i, float* v) {
    math::Vector3 p = mesh.positions()[i];
    auto normals = mesh.normals();
    math::Vector3 n = i < normals.size() ? normals[i] : math::Vector3{0, 0, -1};
    int shapes = std::min(static_cast<int>(weights.size()), mesh.blendShapeCount());
    for (int s = 0; s < shapes; ++s) {
        // A weight of 50 gives 0.5, so half of each delta is added; the resulting normal is not
        // brought back to unit length here.
        float w = weights[static_cast<std::size_t>(s)] * 0.01f;
        if (w == 0.0f) {
            continue;
        }
        const render::BlendShape& shape = mesh.blendShape(s);
        p += shape.deltaPositions[i] * w;
        if (i < shape.deltaNormals.size()) {
            n += shape.deltaNormals[i] * w;
        }
    }
    const float values[6] = {p.x, p.y, p.z, n.x, n.y, n.z};
    std::copy(std::begin(values), std::end(values), v);
}

// Vertex i's uv and colour.
void putSurface(const render::Mesh& mesh, std::size_t i, float* v) {
    auto uvs = mesh.uvs();
    auto colors = mesh.colors();
    // Short or absent arrays are allowed: such vertices get a default uv and white.
    math::Vector2 uv = i < uvs.size() ? uvs[i] : math::Vector2{};
    math::Color c = i < colors.size() ? colors[i] : math::Color::white;
    const float values[6] = {uv.x, uv.y, c.r, c.g, c.b, c.a};
    std::copy(std::begin(values), std::end(values), v);
}

} // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [mesh, entry] : meshes_) {
        release(entry.gpu);
    }
    for (auto& [owner, blended] : blended_) {
        release(blended.entry.gpu);
    }
}

void GpuMeshCache::create(GpuMesh& gpu, bool blended) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    // The index buffer binding is recorded in the vertex array, so it must be made while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    if (blended) {
        glGenBuffers(1, &gpu.stream);
        // Both layouts use the same locations, 0 to 3, for position, normal, uv and colour; here
        // they come from two buffers.
        pointAttributes(gpu.stream, kStreamFloatsPerVertex, 0, {3, 3});
        pointAttributes(gpu.vbo, kFloatsPerVertex - kStreamFloatsPerVertex, 2, {2, 4});
    } else {
        pointAttributes(gpu.vbo, kFloatsPerVertex, 0, {3, 3, 2, 4});
    }
    // Divisor 1 moves these on once per instance instead of once per vertex. Their pointers are
    // not set here, so they must be set before drawing.
    for (GLuint i = 0; i < kInstanceLocations; ++i) {
        glEnableVertexAttribArray(kFirstInstanceLocation + i);
        glVertexAttribDivisor(kFirstInstanceLocation + i, 1);
    }
    glBindVertexArray(0);
}

void GpuMeshCache::release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    if (gpu.stream != 0) {
        glDeleteBuffers(1, &gpu.stream);
    }
    // Zeroed names mark the entry as not created, the state upload() and uploadBlended() test for.
    gpu = {};
}

void GpuMeshCache::fillVertices(const render::Mesh& mesh) {
    std::size_t count = mesh.positions().size();
    vertices_.resize(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &vertices_[i * kFloatsPerVertex];
        putShape(mesh, {}, i, v);
        putSurface(mesh, i, v + kStreamFloatsPerVertex);
    }
}

void GpuMeshCache::fillStream(const render::Mesh& mesh, std::span<const float> weights,
                              VertexRange range) {
    vertices_.resize((range.end - range.begin) * kStreamFloatsPerVertex);
    for (std::size_t i = range.begin; i < range.end; ++i) {
        // Staging starts at the range's first vertex: for {4, 8}, vertex 4 goes to slot 0 and
        // vertex 7 to slot 3.
        putShape(mesh, weights, i, &vertices_[(i - range.begin) * kStreamFloatsPerVertex]);
    }
}

void GpuMeshCache::sent(std::size_t bytes) {
    uploadedBytes_ += bytes;
}

void GpuMeshCache::uploadIndices(const GpuMesh& gpu, const render::Mesh& mesh) {
    auto indices = mesh.indices();
    std::size_t bytes = indices.size() * sizeof(std::uint32_t);
    // The vertex array holds the index buffer binding: bind it with none bound.
    glBindVertexArray(0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), indices.data(),
                 GL_STATIC_DRAW);
    sent(bytes);
}

bool GpuMeshCache::current(const Entry& entry, const render::Mesh& mesh) const {
    // The plain map is keyed by address, which a new mesh may reuse once the old one is gone, so
    // the id is compared as well as the version.
    return entry.uploaded && entry.version == mesh.version() && entry.id == mesh.id();
}

void GpuMeshCache::upload(Entry& entry, const render::Mesh& mesh) {
    if (entry.gpu.vao == 0) {
        create(entry.gpu, false);
    }
    fillVertices(mesh);
    uploadIndices(entry.gpu, mesh);
    std::size_t bytes = vertices_.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices_.data(), GL_STATIC_DRAW);
    sent(bytes);
    entry.id = mesh.id();
    entry.version = mesh.version();
    entry.uploaded = true;
    ++uploads_;
}

void GpuMeshCache::uploadBlended(BlendedEntry& blended, const render::Mesh& mesh,
                                 std::span<const float> weights) {
    Entry& entry = blended.entry;
    if (entry.gpu.vao == 0) {
        create(entry.gpu, true);
    }
    uploadIndices(entry.gpu, mesh);
    const std::size_t count = mesh.positions().size();
    constexpr int kSurfaceFloats = kFloatsPerVertex - kStreamFloatsPerVertex;
    vertices_.resize(count * kSurfaceFloats);
    for (std::size_t i = 0; i < count; ++i) {
        putSurface(mesh, i, &vertices_[i * kSurfaceFloats]);
    }
    std::size_t bytes = vertices_.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices_.data(), GL_STATIC_DRAW);
    sent(bytes);
    // Reuses vertices_, which is free again because glBufferData has already copied the surface
    // data.
    fillStream(mesh, weights, {0, count});
    bytes = vertices_.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.stream);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices_.data(),
                 GL_DYNAMIC_DRAW);
    sent(bytes);

    // What each shape moves, to rewrite only that when its weight changes.
    blended.moved.assign(static_cast<std::size_t>(mesh.blendShapeCount()), VertexRange{});
    for (int s = 0; s < mesh.blendShapeCount(); ++s) {
        const render::BlendShape& shape = mesh.blendShape(s);
        VertexRange& range = blended.moved[static_cast<std::size_t>(s)];
        for (std::size_t i = 0; i < count; ++i) {
            bool moves =
                shape.deltaPositions[i] != math::Vector3{} ||
                (i < shape.deltaNormals.size() && shape.deltaNormals[i] != math::Vector3{});
            if (moves) {
                // One span runs from the first to the last moved vertex: moving 4 and 7 gives {4,
                // 8}, with 5 and 6 included. An end of 0 means nothing has moved yet, so begin is
                // set only once.
                range.begin = range.end == 0 ? i : range.begin;
                range.end = i + 1;
            }
        }
    }
    entry.id = mesh.id();
    entry.version = mesh.version();
    entry.uploaded = true;
    ++uploads_;
}

void GpuMeshCache::updateBlended(BlendedEntry& blended, const render::Mesh& mesh,
                                 std::span<const float> weights) {
    VertexRange changed;
    for (std::size_t s = 0; s < blended.moved.size(); ++s) {
        const VertexRange& moved = blended.moved[s];
        if (moved.end == 0 || weightAt(weights, s) == weightAt(blended.weights, s)) {
            continue;
        }
        // {4, 8} and {2, 5} join to {2, 8}; an end of 0 marks the range as still empty.
        changed.begin = changed.end == 0 ? moved.begin : std::min(changed.begin, moved.begin);
        changed.end = std::max(changed.end, moved.end);
    }
    if (changed.end == 0) {
        return;
    }
    // All weights are applied, not just the changed ones, since each vertex is rebuilt from the
    // base mesh.
    fillStream(mesh, weights, changed);
    std::size_t bytes = vertices_.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, blended.entry.gpu.stream);
    glBufferSubData(GL_ARRAY_BUFFER,
                    static_cast<GLintptr>(changed.begin * kStreamFloatsPerVertex * sizeof(float)),
                    static_cast<GLsizeiptr>(bytes), vertices_.data());
    sent(bytes);
    ++uploads_;
}

const GpuMesh& GpuMeshCache::mesh(const render::Mesh& mesh, std::uint64_t frame) {
    Entry& entry = meshes_[&mesh];
    if (!current(entry, mesh)) {
        upload(entry, mesh);
    }
    entry.lastUsed = frame;
    return entry.gpu;
}

const GpuMesh& GpuMeshCache::blended(const void* owner, const render::Mesh& mesh,
                                     std::span<const float> weights, std::uint64_t frame) {
    BlendedEntry& blended = blended_[owner];
    // Another mesh or version needs new indices, surface data and moved ranges; when only the
    // weights differ, the partial rewrite below is enough.
    if (blended.mesh != &mesh || !current(blended.entry, mesh)) {
        uploadBlended(blended, mesh, weights);
        blended.mesh = &mesh;
        blended.weights.assign(weights.begin(), weights.end());
    } else if (!std::equal(weights.begin(), weights.end(), blended.weights.begin(),
                           blended.weights.end())) {
        // Must run before the new weights are stored, as it compares them with the old ones.
        updateBlended(blended, mesh, weights);
        blended.weights.assign(weights.begin(), weights.end());
    }
    blended.entry.lastUsed = frame;
    return blended.entry.gpu;
}

void GpuMeshCache::sweep(std::uint64_t frame) {
    auto stale = [frame](const Entry& e) {
        // An entry last used in frame 100 is kept through frame 100 + kKeepFrames and is stale
        // from the one after.
        return e.lastUsed + kKeepFrames < frame;
    };
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (stale(it->second)) {
            // Erasing the entry loses its GL names, so the objects are released first.
            release(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = blended_.begin(); it != blended_.end();) {
        if (stale(it->second.entry)) {
            release(it->second.entry.gpu);
            it = blended_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::backend::sdl
