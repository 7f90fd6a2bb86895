#pragma once

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine::render {

// Draws the mesh of the MeshFilter on the same scene object.
class MeshRenderer : public Renderer {
public:
    CLIMB_REFLECTED(MeshRenderer);

    MeshRenderer() = default;

    const Mesh* drawMesh() const override;

private:
    mutable object::Ref<MeshFilter> filter_; // found on first use, looked up again once gone
};

} // namespace engine::render
