#pragma once

#include "engine/object/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <span>
#include <vector>

namespace engine::render {

// Draws its own mesh deformed by blend shapes. Weight i scales blend shape i of the mesh:
// 0 is the plain mesh, 100 the shape's full offsets; other values (also outside 0..100) scale
// the offsets linearly. A backend either applies drawBlendWeights() to the mesh's deltas itself
// or draws bakedMesh().
class SkinnedMeshRenderer : public Renderer {
public:
    CLIMB_REFLECTED(SkinnedMeshRenderer);

    SkinnedMeshRenderer() = default;
    explicit SkinnedMeshRenderer(object::Ref<Mesh> mesh) { setMesh(mesh); }
    ~SkinnedMeshRenderer() override;

    object::Ref<Mesh> mesh() const { return mesh_; }
    void setMesh(object::Ref<Mesh> mesh);

    int blendShapeCount() const;
    // An index outside the mesh's shapes logs a warning (once per renderer) and reads 0 or
    // writes nothing.
    float blendShapeWeight(int index) const;
    void setBlendShapeWeight(int index, float weight);
    // One weight per blend shape of the mesh.
    std::span<const float> blendShapeWeights() const;
    // The stored weights (may hold more entries than the mesh has shapes, e.g. while loading).
    std::vector<float> storedWeights() const { return weights_; }
    void setStoredWeights(std::vector<float> weights);
    // Bumped by every weight change.
    std::uint32_t weightsVersion() const { return weightsVersion_; }

    // Writes the mesh with the current weights applied into `target` (positions and normals
    // moved, normals renormalised, no blend shapes); reuses the target's storage.
    void bakeMesh(Mesh& target) const;
    // The baked mesh, kept by the renderer and baked again only after the weights or the mesh
    // changed. An empty mesh when there is no mesh.
    const Mesh& bakedMesh();

    const Mesh* drawMesh() const override { return mesh_.get(); }
    std::span<const float> drawBlendWeights() const override { return blendShapeWeights(); }
    // Includes everything the blend shapes can reach at full weight.
    Bounds drawBounds(const Mesh& mesh) const override { return mesh.blendShapeBounds(); }
    void prepareDraw() override { fitWeights(); }

private:
    bool checkIndex(int index) const;
    void fitWeights();

    object::Ref<Mesh> mesh_;
    std::vector<float> weights_;
    std::uint32_t weightsVersion_ = 0;
    mutable bool warned_ = false;

    std::unique_ptr<Mesh> baked_;
    object::ObjectId bakedFrom_;
    std::uint32_t bakedMeshVersion_ = 0;
    std::uint32_t bakedWeightsVersion_ = 0;
};

} // namespace engine::render
