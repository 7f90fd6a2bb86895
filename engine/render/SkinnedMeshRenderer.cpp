/*
 * Stores blend shape weights for a mesh and bakes the weighted shapes into plain geometry. Setting
 * the mesh or a weight raises weightsVersion_; bakedMesh() compares that counter and the source
 * mesh's id and version with those of its last bake to decide whether bakeMesh() must run again.
 * The weight list can be longer or shorter than the mesh's shape count, so reads are bounded by
 * both.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine::render {

using math::Vector3;

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

void SkinnedMeshRenderer::setMesh(object::Ref<Mesh> mesh) {
    mesh_ = mesh;
    // Must follow the assignment above, because the shape count is read from the new mesh.
    fitWeights();
    ++weightsVersion_;
}

int SkinnedMeshRenderer::blendShapeCount() const {
    const Mesh* mesh = mesh_.get();
    return mesh ? mesh->blendShapeCount() : 0;
}

bool SkinnedMeshRenderer::checkIndex(int index) const {
    if (index >= 0 && index < blendShapeCount()) {
        return true;
    }
    if (!warned_) {
        warned_ = true;
        log::Log::warning("SkinnedMeshRenderer '{}': blend shape index {} is out of range "
                          "(the mesh has {})",
                          sceneObject().name(), index, blendShapeCount());
    }
    return false;
}

void SkinnedMeshRenderer::fitWeights() {
    const auto count = static_cast<std::size_t>(blendShapeCount());
    // Grows but does not shrink: swapping a mesh with four shapes for one with two keeps the last
    // two weights, which apply again if the first mesh returns. Stored weights may therefore also
    // arrive before the mesh.
    if (weights_.size() < count) {
        weights_.resize(count, 0.0f);
    }
}

float SkinnedMeshRenderer::blendShapeWeight(int index) const {
    if (!checkIndex(index)) {
        return 0.0f;
    }
    const auto i = static_cast<std::size_t>(index);
    return i < weights_.size() ? weights_[i] : 0.0f;
}

void SkinnedMeshRenderer::setBlendShapeWeight(int index, float weight) {
    if (!checkIndex(index)) {
        return;
    }
    // The mesh may have gained shapes since the list was last fitted; without this the write could
    // land past the end.
    fitWeights();
    weights_[static_cast<std::size_t>(index)] = weight;
    ++weightsVersion_;
}

std::span<const float> SkinnedMeshRenderer::blendShapeWeights() const {
    const auto count = static_cast<std::size_t>(blendShapeCount());
    return std::span<const float>(weights_).first(std::min(count, weights_.size()));
}

void SkinnedMeshRenderer::setStoredWeights(std::vector<float> weights) {
    weights_ = std::move(weights);
    fitWeights();
    ++weightsVersion_;
}

// The target must not be the source mesh, as its arrays are overwritten while the source's are
// being read.
void SkinnedMeshRenderer::bakeMesh(Mesh& target) const {
    const Mesh* source = mesh_.get();
    if (source == nullptr) {
        target.clear();
        return;
    }
    std::span<const Vector3> positions = source->positions();
    std::span<const Vector3> normals = source->normals();
    target.editPositions().assign(positions.begin(), positions.end());
    target.editNormals().assign(normals.begin(), normals.end());
    target.editUvs().assign(source->uvs().begin(), source->uvs().end());
    target.editColors().assign(source->colors().begin(), source->colors().end());
    target.editIndices().assign(source->indices().begin(), source->indices().end());
    target.editSubMeshes().assign(source->subMeshes().begin(), source->subMeshes().end());
    target.editBlendShapes().clear();

    std::vector<Vector3>& outPositions = target.editPositions();
    std::vector<Vector3>& outNormals = target.editNormals();
    const std::span<const float> weights = blendShapeWeights();
    bool normalsMoved = false;
    for (std::size_t s = 0; s < weights.size(); ++s) {
        // Weights are percentages: 50 gives 0.5, so a delta of 2 moves a vertex by 1. Shapes add
        // up, so two at 100 both apply in full.
        const float w = weights[s] * 0.01f;
        if (w == 0.0f) {
            continue;
        }
        const BlendShape& shape = source->blendShape(static_cast<int>(s));
        // A shape with fewer deltas than there are vertices leaves the remaining vertices where
        // they are.
        const std::size_t n = std::min(shape.deltaPositions.size(), outPositions.size());
        for (std::size_t v = 0; v < n; ++v) {
            outPositions[v] += shape.deltaPositions[v] * w;
        }
        const std::size_t nn = std::min(shape.deltaNormals.size(), outNormals.size());
        for (std::size_t v = 0; v < nn; ++v) {
            outNormals[v] += shape.deltaNormals[v] * w;
        }
        normalsMoved = normalsMoved || nn > 0;
    }
    if (normalsMoved) {
        // Adding deltas changes a normal's length, so unit length is restored once after the last
        // shape.
        for (Vector3& normal : outNormals) {
            normal = normal.normalized();
        }
    }
    target.geometryChanged();
}

const Mesh& SkinnedMeshRenderer::bakedMesh() {
    if (!baked_) {
        baked_ = std::make_unique<Mesh>();
        baked_->setName("Baked");
    }
    fitWeights();
    const Mesh* source = mesh_.get();
    const object::ObjectId from = source ? source->id() : object::ObjectId{};
    const std::uint32_t meshVersion = source ? source->version() : 0;
    // Version 0 forces a bake even when the recorded values match. The id notices a source mesh
    // that was destroyed since the last bake, which raises no counter here.
    if (baked_->version() == 0 || from != bakedFrom_ || meshVersion != bakedMeshVersion_ ||
        weightsVersion_ != bakedWeightsVersion_) {
        bakeMesh(*baked_);
        bakedFrom_ = from;
        bakedMeshVersion_ = meshVersion;
        bakedWeightsVersion_ = weightsVersion_;
    }
    // The same object is returned on later calls and overwritten by the next bake; use bakeMesh()
    // with a separate target to keep a snapshot.
    return *baked_;
}

CLIMB_REFLECT(SkinnedMeshRenderer) {
    type.base<Renderer>()
        .property("mesh", &SkinnedMeshRenderer::mesh, &SkinnedMeshRenderer::setMesh)
        .property("blendShapeWeights", &SkinnedMeshRenderer::storedWeights,
                  &SkinnedMeshRenderer::setStoredWeights);
}

} // namespace engine::render
