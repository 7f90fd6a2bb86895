/*
 * Assembles triangle meshes from primitive parts and holds them in parallel arrays until build
 * copies them into a Mesh. The shape methods feed addVertex, whose returned index is what
 * addTriangle and addQuad take, so vertices must exist before triangles refer to them. Spheres,
 * capsules and cylinder sides are profiles handed to addLathe, while boxes are made of quads.
 * Blend-shape deltas sit in separate arrays that grow on demand and are brought to the full vertex
 * count when the mesh is written.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/math/MathUtil.h"
#include "engine/render/Mesh.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace engine::render {

using math::Matrix4x4;
using math::Vector2;
using math::Vector3;

namespace {

// The inverse transpose keeps normals perpendicular to a stretched surface: under a scale of (2,
// 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0). The placement must be invertible, so no axis may
// be scaled to 0. Lengths change, which addVertex evens out.
Matrix4x4 normalMatrixOf(const Matrix4x4& placement) {
    return placement.inverse().transpose();
}

constexpr float kTwoPi = 6.28318530717958647692f;

} // namespace

// Position, normal and uv are pushed together so that one index addresses all three arrays.
// Normalizing here lets callers pass normals straight from a scaling matrix.
std::uint32_t MeshBuilder::addVertex(const Vector3& position, const Vector3& normal,
                                     const Vector2& uv) {
    positions_.push_back(position);
    normals_.push_back(normal.normalized());
    uvs_.push_back(uv);
    return vertexCount() - 1;
}

// The winding is judged from the stored, already placed vertices, so a mirroring placement needs
// no special case. A dot product of exactly 0 keeps the given order. The indices are not
// range-checked.
void MeshBuilder::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 face =
        Vector3::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    const Vector3 facing = normals_[a] + normals_[b] + normals_[c];
    if (Vector3::dot(face, facing) < 0.0f) {
        std::swap(b, c);
    }
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Corners must run round the perimeter, because a-c becomes the shared diagonal.
void MeshBuilder::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    addTriangle(a, b, c);
    addTriangle(a, c, d);
}

// `up` must be perpendicular to `normal`; a parallel one makes `right` zero and collapses the
// quad. With normal +z, up +y and half (1, 2, 3), the centre is (0, 0, 3) and the corners lie at x
// = ±1, y = ±2.
void MeshBuilder::addFace(const Matrix4x4& placement, const Matrix4x4& normalMatrix,
                          const Vector3& normal, const Vector3& up, const Vector3& half) {
    // Seen from outside (looking along -normal) `right` points to the viewer's right.
    const Vector3 right = Vector3::cross(up, -normal);
    const Vector3 centre = Vector3::scale(normal, half);
    const Vector3 r = Vector3::scale(right, half);
    const Vector3 u = Vector3::scale(up, half);
    const Vector3 n = normalMatrix.multiplyVector(normal);
    const std::uint32_t bl = addVertex(placement.multiplyPoint3x4(centre - r - u), n, {0, 0});
    const std::uint32_t tl = addVertex(placement.multiplyPoint3x4(centre - r + u), n, {0, 1});
    const std::uint32_t tr = addVertex(placement.multiplyPoint3x4(centre + r + u), n, {1, 1});
    const std::uint32_t br = addVertex(placement.multiplyPoint3x4(centre + r - u), n, {1, 0});
    addQuad(bl, tl, tr, br);
}

// Faces share no vertices, giving 24 in total, so each keeps its own flat normal and the edges
// stay hard.
void MeshBuilder::addBox(const Matrix4x4& placement, const Vector3& size) {
    const Matrix4x4 normalMatrix = normalMatrixOf(placement);
    const Vector3 half = size * 0.5f;
    addFace(placement, normalMatrix, Vector3::forward, Vector3::up, half);
    addFace(placement, normalMatrix, Vector3::back, Vector3::up, half);
    addFace(placement, normalMatrix, Vector3::right, Vector3::up, half);
    addFace(placement, normalMatrix, Vector3::left, Vector3::up, half);
    // The top and bottom faces take a horizontal `up`, since their normals already lie along y.
    addFace(placement, normalMatrix, Vector3::up, Vector3::forward, half);
    addFace(placement, normalMatrix, Vector3::down, Vector3::back, half);
}

void MeshBuilder::addLathe(const Matrix4x4& placement, std::span<const LatheRing> rings,
                           int segments) {
    // Checked before any vertex is added, so a throw leaves the builder unchanged. It also keeps
    // the divisions by segments and by rings.size() - 1 away from zero.
    if (segments < 3 || rings.size() < 2) {
        throw std::invalid_argument("a lathe needs at least 3 segments and 2 rings");
    }
    const Matrix4x4 normalMatrix = normalMatrixOf(placement);
    const auto columns = static_cast<std::uint32_t>(segments + 1); // the seam is doubled for uvs
    const std::uint32_t first = vertexCount();
    for (std::size_t k = 0; k < rings.size(); ++k) {
        const LatheRing& ring = rings[k];
        // Runs from 1 at the first ring to 0 at the last by ring index, not by height, so unevenly
        // spaced rings stretch the texture.
        const float v = 1.0f - static_cast<float>(k) / static_cast<float>(rings.size() - 1);
        for (std::uint32_t i = 0; i < columns; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float angle = kTwoPi * u;
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            const Vector3 p{ring.radius * c, ring.y, ring.radius * s};
            const Vector3 n{ring.normalRadial * c, ring.normalY, ring.normalRadial * s};
            addVertex(placement.multiplyPoint3x4(p), normalMatrix.multiplyVector(n), {u, v});
        }
    }
    for (std::uint32_t k = 0; k + 1 < rings.size(); ++k) {
        // An exact comparison: a profile that should close must store a true 0, not a rounded
        // sine.
        const bool topClosed = rings[k].radius == 0.0f;
        const bool bottomClosed = rings[k + 1].radius == 0.0f;
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            // a and b are neighbours on the upper ring, d and c lie below them. With 4 segments
            // there are 5 columns, so k = 1, i = 2 gives first + 7, 8, 13 and 12 for a, b, c and
            // d.
            const std::uint32_t a = first + k * columns + i;
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + columns + 1;
            const std::uint32_t d = a + columns;
            if (topClosed && bottomClosed) {
                continue;
            }
            // On a closed ring all columns share one position, so a quad would contain a triangle
            // without area; only the other one is emitted.
            if (topClosed) {
                addTriangle(a, c, d);
            } else if (bottomClosed) {
                addTriangle(a, b, d);
            } else {
                addQuad(a, b, c, d);
            }
        }
    }
}

// The side goes first, so addLathe rejects a bad segment count before any cap is added.
void MeshBuilder::addCylinder(const Matrix4x4& placement, float radius, float height,
                              int segments) {
    const float h = height * 0.5f;
    const LatheRing side[] = {{radius, h, 1, 0}, {radius, -h, 1, 0}};
    addLathe(placement, side, segments);
    // Flat caps: a centre vertex and a ring with the cap's own normal.
    const Matrix4x4 normalMatrix = normalMatrixOf(placement);
    for (const float y : {h, -h}) {
        const Vector3 n = normalMatrix.multiplyVector(Vector3{0, y > 0 ? 1.0f : -1.0f, 0});
        const std::uint32_t centre =
            addVertex(placement.multiplyPoint3x4({0, y, 0}), n, {0.5f, 0.5f});
        const std::uint32_t ring = vertexCount();
        for (int i = 0; i < segments; ++i) {
            const float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            addVertex(placement.multiplyPoint3x4({radius * c, y, radius * s}), n,
                      {0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        for (int i = 0; i < segments; ++i) {
            // Wraps to the first rim vertex: cap uvs are a flat disc, so no doubled seam is
            // needed.
            const auto next = static_cast<std::uint32_t>((i + 1) % segments);
            addTriangle(centre, ring + static_cast<std::uint32_t>(i), ring + next);
        }
    }
}

// 24 segments give 13 rings, and fewer than 4 still give 3: two poles and an equator.
void MeshBuilder::addSphere(const Matrix4x4& placement, float radius, int segments) {
    const int ringCount = std::max(segments / 2, 2) + 1;
    std::vector<LatheRing> rings;
    rings.reserve(static_cast<std::size_t>(ringCount));
    for (int k = 0; k < ringCount; ++k) {
        const float polar = math::kPi * static_cast<float>(k) / static_cast<float>(ringCount - 1);
        // Pins the poles to exactly 0, because the float sine of pi is not 0 and addLathe would
        // leave a tiny hole.
        const float s = k == 0 || k == ringCount - 1 ? 0.0f : std::sin(polar);
        const float c = std::cos(polar);
        rings.push_back({radius * s, radius * c, s, c});
    }
    addLathe(placement, rings, segments);
}

void MeshBuilder::addCapsule(const Matrix4x4& placement, float radius, float height, int segments) {
    // Half the length of the cylindrical part. A height below twice the radius clamps it to 0,
    // leaving a sphere taller than was asked for.
    const float straight = std::max(height - 2.0f * radius, 0.0f) * 0.5f;
    const int capRings = std::max(segments / 4, 2);
    std::vector<LatheRing> rings;
    rings.reserve(static_cast<std::size_t>(2 * capRings + 2));
    for (int k = 0; k <= capRings; ++k) { // top half-sphere, pole to equator
        const float polar = 0.5f * math::kPi * static_cast<float>(k) / static_cast<float>(capRings);
        const float s = k == 0 ? 0.0f : std::sin(polar);
        const float c = std::cos(polar);
        rings.push_back({radius * s, straight + radius * c, s, c});
    }
    // Bottom half-sphere, equator to pole; without a straight part the equators coincide.
    for (int k = straight > 0.0f ? 0 : 1; k <= capRings; ++k) {
        const float polar = 0.5f * math::kPi * static_cast<float>(k) / static_cast<float>(capRings);
        // The angle now starts at the equator, so the sine and cosine swap roles and the last ring
        // is the one pinned to 0.
        const float s = k == capRings ? 0.0f : std::cos(polar);
        const float c = std::sin(polar);
        rings.push_back({radius * s, -straight - radius * c, s, -c});
    }
    addLathe(placement, rings, segments);
}

// Grows both delta arrays together, just far enough for `vertex`. A bad shape index throws from
// at(), a negative one too, as the cast makes it huge. The reference holds only until another
// shape is added.
MeshBuilder::Shape& MeshBuilder::shapeFor(int shape, std::uint32_t vertex) {
    Shape& s = shapes_.at(static_cast<std::size_t>(shape));
    if (s.deltaPositions.size() <= vertex) {
        s.deltaPositions.resize(vertex + 1);
        s.deltaNormals.resize(vertex + 1);
    }
    return s;
}

int MeshBuilder::addBlendShape(std::string name) {
    shapes_.push_back(Shape{std::move(name), {}, {}});
    return static_cast<int>(shapes_.size()) - 1;
}

// Overwrites earlier deltas, where addBlendDelta sums. Deltas for indices that have no vertex by
// the time of build are cut off there.
void MeshBuilder::setBlendDelta(int shape, std::uint32_t vertex, const Vector3& deltaPosition,
                                const Vector3& deltaNormal) {
    Shape& s = shapeFor(shape, vertex);
    s.deltaPositions[vertex] = deltaPosition;
    s.deltaNormals[vertex] = deltaNormal;
}

void MeshBuilder::addBlendDelta(int shape, std::uint32_t vertex, const Vector3& deltaPosition,
                                const Vector3& deltaNormal) {
    Shape& s = shapeFor(shape, vertex);
    s.deltaPositions[vertex] += deltaPosition;
    s.deltaNormals[vertex] += deltaNormal;
}

// Leaves the builder untouched, so it can be extended and built again.
void MeshBuilder::build(Mesh& out) const {
    out.editPositions().assign(positions_.begin(), positions_.end());
    out.editNormals().assign(normals_.begin(), normals_.end());
    out.editUvs().assign(uvs_.begin(), uvs_.end());
    out.editColors().clear();
    out.editIndices().assign(indices_.begin(), indices_.end());
    out.editSubMeshes().assign(1, SubMesh{0, static_cast<std::uint32_t>(indices_.size())});
    std::vector<BlendShape>& shapes = out.editBlendShapes();
    shapes.clear();
    for (const Shape& s : shapes_) {
        BlendShape shape{s.name, s.deltaPositions, s.deltaNormals};
        // Pads shapes whose arrays stop at the last vertex they touched, so each covers the whole
        // mesh.
        shape.deltaPositions.resize(positions_.size());
        shape.deltaNormals.resize(positions_.size());
        shapes.push_back(std::move(shape));
    }
    // Comes last, once all arrays hold the new data.
    out.geometryChanged();
}

// Vertex and shape numbering restarts at 0, so indices handed out earlier no longer apply.
void MeshBuilder::clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    indices_.clear();
    shapes_.clear();
}

} // namespace engine::render
