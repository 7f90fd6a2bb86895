#include "engine/backend/sdl/GpuMeshCache.h"

#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine::backend::sdl {

GpuMeshCache::~GpuMeshCache() {
    for (auto& [mesh, entry] : meshes_) {
        release(entry.gpu);
    }
    for (auto& [owner, blended] : blended_) {
        release(blended.entry.gpu);
    }
}

void GpuMeshCache::create(GpuMesh& gpu) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ibo);
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    const GLint sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint location = 0; location < 4; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[location]);
    }
    glBindVertexArray(0);
}

void GpuMeshCache::release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    gpu = {};
}

void GpuMeshCache::fillVertices(const render::Mesh& mesh, std::span<const float> weights) {
    auto positions = mesh.positions();
    auto normals = mesh.normals();
    auto uvs = mesh.uvs();
    auto colors = mesh.colors();
    std::size_t count = positions.size();
    vertices_.resize(count * kFloatsPerVertex);
    for (std::size_t i = 0; i < count; ++i) {
        float* v = &vertices_[i * kFloatsPerVertex];
        math::Vector3 p = positions[i];
        math::Vector3 n = i < normals.size() ? normals[i] : math::Vector3{0, 0, -1};
        // Blend shapes: deltas scaled linearly by weight / 100.
        int shapes = std::min(static_cast<int>(weights.size()), mesh.blendShapeCount());
        for (int s = 0; s < shapes; ++s) {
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
        math::Vector2 uv = i < uvs.size() ? uvs[i] : math::Vector2{};
        math::Color c = i < colors.size() ? colors[i] : math::Color::white;
        const float values[kFloatsPerVertex] = {p.x,  p.y,  p.z, n.x, n.y, n.z,
                                                uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::copy(std::begin(values), std::end(values), v);
    }
}

void GpuMeshCache::upload(Entry& entry, const render::Mesh& mesh, std::span<const float> weights) {
    if (entry.gpu.vao == 0) {
        create(entry.gpu);
    }
    fillVertices(mesh, weights);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), weights.empty() ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW);
    auto indices = mesh.indices();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    entry.id = mesh.id();
    entry.version = mesh.version();
    entry.uploaded = true;
    ++uploads_;
    uploadedBytes_ += vertices_.size() * sizeof(float) + indices.size() * sizeof(std::uint32_t);
}

const GpuMesh& GpuMeshCache::mesh(const render::Mesh& mesh, std::uint64_t frame) {
    Entry& entry = meshes_[&mesh];
    if (!entry.uploaded || entry.version != mesh.version() || !(entry.id == mesh.id())) {
        upload(entry, mesh, {});
    }
    entry.lastUsed = frame;
    return entry.gpu;
}

const GpuMesh& GpuMeshCache::blended(const void* owner, const render::Mesh& mesh,
                                     std::span<const float> weights, std::uint64_t frame) {
    BlendedEntry& blended = blended_[owner];
    Entry& entry = blended.entry;
    bool same =
        entry.uploaded && blended.mesh == &mesh && entry.version == mesh.version() &&
        entry.id == mesh.id() &&
        std::equal(weights.begin(), weights.end(), blended.weights.begin(), blended.weights.end());
    if (!same) {
        upload(entry, mesh, weights);
        blended.mesh = &mesh;
        blended.weights.assign(weights.begin(), weights.end());
    }
    entry.lastUsed = frame;
    return entry.gpu;
}

void GpuMeshCache::sweep(std::uint64_t frame) {
    auto stale = [frame](const Entry& e) {
        return e.lastUsed + kKeepFrames < frame;
    };
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (stale(it->second)) {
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
