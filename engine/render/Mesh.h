#pragma once

#include "engine/core/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflected.h"
#include "engine/render/Bounds.h"
#include "engine/render/MeshShape.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

// A range of the index list drawn with one material.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
    constexpr bool operator==(const SubMesh&) const = default;
};

// Per-vertex offsets reached at full weight (100); weights in between scale them linearly.
struct BlendShape {
    std::string name;
    std::vector<math::Vector3> deltaPositions;
    std::vector<math::Vector3> deltaNormals;
};

// Triangle geometry: vertex attributes in parallel arrays, a triangle index list split into
// sub-meshes, and blend shapes. A mesh is a shared data asset like a material: renderers hold a
// Ref to it and many renderers may draw the same one.
//
// A mesh may also be created on its own (not adopted by a world) as a scratch target, for
// instance for SkinnedMeshRenderer::bakeMesh; such a mesh has no id and no Ref reaches it.
class Mesh : public core::DataAsset {
public:
    CLIMB_REFLECTED(Mesh);

    Mesh() = default;

    // Vertex attributes. Normals, uvs and colours are either empty or one per position.
    std::span<const math::Vector3> positions() const { return positions_; }
    std::span<const math::Vector3> normals() const { return normals_; }
    std::span<const math::Vector2> uvs() const { return uvs_; }
    std::span<const math::Color> colors() const { return colors_; }
    int vertexCount() const { return static_cast<int>(positions_.size()); }

    // Replaces the positions and recomputes the bounds.
    void setPositions(std::vector<math::Vector3> positions);
    void setNormals(std::vector<math::Vector3> normals);
    void setUvs(std::vector<math::Vector2> uvs);
    void setColors(std::vector<math::Color> colors);

    // Triangle list, three indices per triangle. Sets one sub-mesh covering all of it.
    std::span<const std::uint32_t> indices() const { return indices_; }
    int indexCount() const { return static_cast<int>(indices_.size()); }
    int triangleCount() const { return indexCount() / 3; }
    void setIndices(std::vector<std::uint32_t> indices);
    // Ranges of the index list; at least one once indices are set.
    std::span<const SubMesh> subMeshes() const { return subMeshes_; }
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void setSubMeshes(std::vector<SubMesh> subMeshes);

    // Blend shapes, by index (their order of addition) or by name.
    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    const BlendShape& blendShape(int index) const {
        return blendShapes_.at(static_cast<std::size_t>(index));
    }
    // -1 when there is none with that name.
    int blendShapeIndex(std::string_view name) const;
    // Deltas must have one entry per vertex (normals may be empty: no normal change). Returns
    // the new shape's index.
    int addBlendShape(std::string name, std::vector<math::Vector3> deltaPositions,
                      std::vector<math::Vector3> deltaNormals = {});
    void clearBlendShapes();

    // Local box around the positions, and around the positions with every blend shape at full
    // weight (what a skinned renderer can reach).
    const Bounds& bounds() const { return bounds_; }
    const Bounds& blendShapeBounds() const { return blendShapeBounds_; }
    void recalculateBounds();
    // Smooth normals: the area-weighted average of the faces around each vertex.
    void recalculateNormals();

    // Empties geometry and blend shapes (keeps capacity).
    void clear();
    // Geometry and blend shapes of `other` (not its name or shape description).
    void copyFrom(const Mesh& other);
    // Empty when the mesh is consistent, else what is wrong: attribute counts, index ranges,
    // triangle list length, sub-mesh ranges, blend shape sizes.
    std::string validate() const;

    // Bumped by every change; lets a backend know when to upload the mesh again.
    std::uint32_t version() const { return version_; }

    // Data-driven procedural description: a mesh asset loaded with a shape other than None and
    // no geometry is built by MeshFactory (see MeshFactory::build for the meaning of size and
    // segments; zero values take the shape's defaults).
    MeshShape shape = MeshShape::None;
    math::Vector3 shapeSize;
    int shapeSegments = 0;
    // Rebuilds the geometry from the shape description. A subclass that generates geometry of
    // its own (a game's mesh asset type with its own fields) overrides it and builds itself in
    // onEnable() when the asset loads without geometry.
    virtual void rebuild();

    // Writing access for builders that fill the arrays in place (keeps their capacity). Call
    // geometryChanged() when done.
    std::vector<math::Vector3>& editPositions() { return positions_; }
    std::vector<math::Vector3>& editNormals() { return normals_; }
    std::vector<math::Vector2>& editUvs() { return uvs_; }
    std::vector<math::Color>& editColors() { return colors_; }
    std::vector<std::uint32_t>& editIndices() { return indices_; }
    std::vector<SubMesh>& editSubMeshes() { return subMeshes_; }
    std::vector<BlendShape>& editBlendShapes() { return blendShapes_; }
    // Recomputes the bounds, fills in a missing sub-mesh and bumps the version.
    void geometryChanged();

protected:
    void onEnable() override;

private:
    void changed() { ++version_; }
    void recalculateBlendShapeBounds();

    std::vector<math::Vector3> positions_;
    std::vector<math::Vector3> normals_;
    std::vector<math::Vector2> uvs_;
    std::vector<math::Color> colors_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    Bounds blendShapeBounds_;
    std::uint32_t version_ = 0;
};

} // namespace engine::render
