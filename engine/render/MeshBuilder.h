#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::render {

class Mesh;

// One ring of a lathe profile: radius and height of the ring, and the normal's radial and
// vertical parts there.
struct LatheRing {
    float radius = 0.0f;
    float y = 0.0f;
    float normalRadial = 1.0f;
    float normalY = 0.0f;
};

// Accumulates triangles and blend-shape deltas, then writes them into a Mesh. Parts are placed
// by an affine matrix (their normals follow through its inverse transpose).
//
// Triangles are wound clockwise seen from their front (the side their vertex normals point
// to): addTriangle turns a triangle given the other way round, so every part comes out
// consistently wound whatever order its corners were listed in.
class MeshBuilder {
public:
    std::uint32_t vertexCount() const { return static_cast<std::uint32_t>(positions_.size()); }

    std::uint32_t addVertex(const math::Vector3& position, const math::Vector3& normal,
                            const math::Vector2& uv = {});
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Two triangles a-b-c and a-c-d.
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    // Primitive parts, centred on the origin of `placement`.
    void addBox(const math::Matrix4x4& placement, const math::Vector3& size);
    // Along the local y axis, with flat caps.
    void addCylinder(const math::Matrix4x4& placement, float radius, float height, int segments);
    void addSphere(const math::Matrix4x4& placement, float radius, int segments);
    // Along the local y axis; `height` includes the two half-spheres.
    void addCapsule(const math::Matrix4x4& placement, float radius, float height, int segments);
    // A surface of revolution about the local y axis through the given rings (top to bottom);
    // rings of radius 0 close the surface with a fan.
    void addLathe(const math::Matrix4x4& placement, std::span<const LatheRing> rings, int segments);

    // Blend shapes: deltas start at zero for every vertex, present and future.
    int addBlendShape(std::string name);
    void setBlendDelta(int shape, std::uint32_t vertex, const math::Vector3& deltaPosition,
                       const math::Vector3& deltaNormal = {});
    // Adds to the deltas of every vertex in [first, end) the offset `delta(position)`.
    template <class F>
    void addBlendDeltas(int shape, std::uint32_t first, std::uint32_t end, F delta) {
        for (std::uint32_t v = first; v < end; ++v) {
            addBlendDelta(shape, v, delta(positions_[v]), {});
        }
    }
    void addBlendDelta(int shape, std::uint32_t vertex, const math::Vector3& deltaPosition,
                       const math::Vector3& deltaNormal);

    std::span<const math::Vector3> positions() const { return positions_; }
    std::span<const math::Vector3> normals() const { return normals_; }

    // Replaces the geometry and blend shapes of `out` with what was built (one sub-mesh).
    void build(Mesh& out) const;
    void clear();

private:
    struct Shape {
        std::string name;
        std::vector<math::Vector3> deltaPositions;
        std::vector<math::Vector3> deltaNormals;
    };
    void addFace(const math::Matrix4x4& placement, const math::Matrix4x4& normalMatrix,
                 const math::Vector3& normal, const math::Vector3& up, const math::Vector3& half);
    Shape& shapeFor(int shape, std::uint32_t vertex);

    std::vector<math::Vector3> positions_;
    std::vector<math::Vector3> normals_;
    std::vector<math::Vector2> uvs_;
    std::vector<std::uint32_t> indices_;
    std::vector<Shape> shapes_;
};

} // namespace engine::render
