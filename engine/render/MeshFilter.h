#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"

namespace engine::render {

class Mesh;

// Names the mesh a MeshRenderer on the same scene object draws. The mesh is shared: edits of
// it reach every filter holding it.
class MeshFilter : public core::Component {
public:
    CLIMB_REFLECTED(MeshFilter);

    MeshFilter() = default;
    explicit MeshFilter(object::Ref<Mesh> mesh) : mesh_(mesh) {}

    object::Ref<Mesh> mesh() const { return mesh_; }
    void setMesh(object::Ref<Mesh> mesh) { mesh_ = mesh; }

protected:
    bool receivesFrameSteps() const override { return false; }

private:
    object::Ref<Mesh> mesh_;
};

} // namespace engine::render
