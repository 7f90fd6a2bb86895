/*
 * Keeps a mesh's vertex arrays, index list, sub-meshes and blend shapes together with what is
 * derived from them: two bounding boxes and a version counter. The setters take over whole arrays
 * without checking them against each other, so arrays may disagree while a mesh is being filled;
 * validate() reports what does not fit. Every edit made here ends by bumping the version. Only the
 * shape description is reflected, so an enabled mesh that has a shape but no positions generates
 * its arrays through MeshFactory.
 */
#include "engine/render/Mesh.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/MeshFactory.h"

#include <fmt/format.h>

namespace engine::render {

using math::Vector3;

void Mesh::setPositions(std::vector<Vector3> positions) {
    positions_ = std::move(positions);
    recalculateBounds();
    changed();
}

void Mesh::setNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    changed();
}

void Mesh::setUvs(std::vector<math::Vector2> uvs) {
    uvs_ = std::move(uvs);
    changed();
}

void Mesh::setColors(std::vector<math::Color> colors) {
    colors_ = std::move(colors);
    changed();
}

// Discards any earlier sub-mesh split, so a custom split has to be set after the indices. A list
// of 36 indices gives the single range {0, 36}.
void Mesh::setIndices(std::vector<std::uint32_t> indices) {
    indices_ = std::move(indices);
    subMeshes_.assign(1, SubMesh{0, static_cast<std::uint32_t>(indices_.size())});
    changed();
}

void Mesh::setSubMeshes(std::vector<SubMesh> subMeshes) {
    subMeshes_ = std::move(subMeshes);
    changed();
}

// Linear search; when two shapes share a name, the one added first is found.
int Mesh::blendShapeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < blendShapes_.size(); ++i) {
        if (blendShapes_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Appending keeps the indices of earlier shapes valid. Delta counts are not checked here;
// validate() reports a mismatch.
int Mesh::addBlendShape(std::string name, std::vector<Vector3> deltaPositions,
                        std::vector<Vector3> deltaNormals) {
    blendShapes_.push_back(
        BlendShape{std::move(name), std::move(deltaPositions), std::move(deltaNormals)});
    recalculateBlendShapeBounds();
    changed();
    return blendShapeCount() - 1;
}

void Mesh::clearBlendShapes() {
    blendShapes_.clear();
    blendShapeBounds_ = bounds_;
    changed();
}

void Mesh::recalculateBounds() {
    bounds_ = Bounds::of(positions_);
    // Must follow the update of bounds_, which the blend shape box starts from.
    recalculateBlendShapeBounds();
}

void Mesh::recalculateBlendShapeBounds() {
    blendShapeBounds_ = bounds_;
    for (const BlendShape& blend : blendShapes_) {
        // The positions may have been replaced by an array of another length since the shape was
        // added, so only the vertices both arrays have are visited.
        const std::size_t count = std::min(blend.deltaPositions.size(), positions_.size());
        for (std::size_t i = 0; i < count; ++i) {
            blendShapeBounds_.encapsulate(positions_[i] + blend.deltaPositions[i]);
        }
    }
}

void Mesh::recalculateNormals() {
    // The loop below accumulates into these entries, so they must start at zero, one for each
    // position.
    normals_.assign(positions_.size(), Vector3::zero);
    for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
        const std::uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
        // A triangle with an index out of range is skipped, as it would read and write past the
        // arrays.
        if (a >= positions_.size() || b >= positions_.size() || c >= positions_.size()) {
            continue;
        }
        // Clockwise triangles seen from the front face the viewer in the left-handed world.
        const Vector3 faceNormal =
            Vector3::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
        // The cross product is left unnormalized because its length is twice the triangle's area,
        // which gives the weighting: a right triangle with legs 2 and 1 adds a vector of length 2,
        // one with legs 1 and 1 a vector of length 1.
        normals_[a] += faceNormal;
        normals_[b] += faceNormal;
        normals_[c] += faceNormal;
    }
    for (Vector3& n : normals_) {
        n = n.normalized();
    }
    changed();
}

void Mesh::clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    subMeshes_.clear();
    blendShapes_.clear();
    bounds_ = {};
    blendShapeBounds_ = {};
    changed();
}

// The version is bumped rather than copied, so whoever compares it with an earlier value of this
// mesh sees a change.
void Mesh::copyFrom(const Mesh& other) {
    positions_ = other.positions_;
    normals_ = other.normals_;
    uvs_ = other.uvs_;
    colors_ = other.colors_;
    indices_ = other.indices_;
    subMeshes_ = other.subMeshes_;
    blendShapes_ = other.blendShapes_;
    bounds_ = other.bounds_;
    blendShapeBounds_ = other.blendShapeBounds_;
    changed();
}

// Stops at the first problem found, so fixing one may reveal another.
std::string Mesh::validate() const {
    const std::size_t n = positions_.size();
    auto attributeOk = [n](std::size_t count) {
        return count == 0 || count == n;
    };
    if (!attributeOk(normals_.size())) {
        return fmt::format("{} normals for {} vertices", normals_.size(), n);
    }
    if (!attributeOk(uvs_.size())) {
        return fmt::format("{} uvs for {} vertices", uvs_.size(), n);
    }
    if (!attributeOk(colors_.size())) {
        return fmt::format("{} colours for {} vertices", colors_.size(), n);
    }
    if (indices_.size() % 3 != 0) {
        return fmt::format("{} indices is not a whole number of triangles", indices_.size());
    }
    for (std::size_t i = 0; i < indices_.size(); ++i) {
        if (indices_[i] >= n) {
            return fmt::format("index {} at {} is out of range ({} vertices)", indices_[i], i, n);
        }
    }
    for (std::size_t s = 0; s < subMeshes_.size(); ++s) {
        const SubMesh& sub = subMeshes_[s];
        // Starts and counts must be multiples of three so that no range splits a triangle.
        // Widening before the addition keeps a large start plus count from wrapping at 32 bits
        // where size_t is wider.
        if (sub.indexStart % 3 != 0 || sub.indexCount % 3 != 0 ||
            static_cast<std::size_t>(sub.indexStart) + sub.indexCount > indices_.size()) {
            return fmt::format("sub-mesh {} [{}, +{}) does not fit {} indices", s, sub.indexStart,
                               sub.indexCount, indices_.size());
        }
    }
    if (!indices_.empty() && subMeshes_.empty()) {
        return "indices but no sub-mesh";
    }
    for (const BlendShape& blend : blendShapes_) {
        if (blend.deltaPositions.size() != n ||
            (!blend.deltaNormals.empty() && blend.deltaNormals.size() != n)) {
            return fmt::format("blend shape '{}' has {} position and {} normal deltas for {} "
                               "vertices",
                               blend.name, blend.deltaPositions.size(), blend.deltaNormals.size(),
                               n);
        }
    }
    return {};
}

void Mesh::geometryChanged() {
    // Only a missing split is filled in. Existing ranges stay as they are, so a builder that
    // changes the index count updates them itself.
    if (subMeshes_.empty() && !indices_.empty()) {
        subMeshes_.push_back(SubMesh{0, static_cast<std::uint32_t>(indices_.size())});
    }
    recalculateBounds();
    changed();
}

void Mesh::rebuild() {
    MeshFactory::build(*this, shape, shapeSize, shapeSegments);
}

void Mesh::onEnable() {
    // Checking for positions keeps existing geometry when the mesh is enabled again or was filled
    // by hand.
    if (shape != MeshShape::None && positions_.empty()) {
        rebuild();
    }
}

CLIMB_REFLECT_EXTERNAL(MeshShape) {
    type.enumerator("None", MeshShape::None)
        .enumerator("Box", MeshShape::Box)
        .enumerator("Cylinder", MeshShape::Cylinder)
        .enumerator("Sphere", MeshShape::Sphere)
        .enumerator("Capsule", MeshShape::Capsule)
        .enumerator("Quad", MeshShape::Quad)
        .enumerator("Plane", MeshShape::Plane)
        .enumerator("Humanoid", MeshShape::Humanoid);
}

CLIMB_REFLECT(Mesh) {
    type.base<core::DataAsset>()
        .field("shape", &Mesh::shape)
        .field("shapeSize", &Mesh::shapeSize)
        .field("shapeSegments", &Mesh::shapeSegments);
}

} // namespace engine::render
