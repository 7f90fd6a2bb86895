#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"

#include <array>
#include <string_view>

namespace engine::core {
class SceneObject;
class Transform;
} // namespace engine::core

namespace engine::render {

class Material;
class MeshBuilder;

enum class HumanoidPart { Hips, Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg };

// A simple figure built from boxes, a sphere and capsules, as one scene object per body part.
// Every part's origin sits at its joint (hip, neck, shoulder...), so a part turns about the
// joint and a physics layer can put a body and a joint on each part for a ragdoll.
//
//   Humanoid (feet at the origin, facing +z)
//   └ Hips
//     ├ Torso
//     │ ├ Head
//     │ ├ LeftArm   (-x)
//     │ └ RightArm  (+x)
//     ├ LeftLeg
//     └ RightLeg
struct HumanoidRig {
    static constexpr int kPartCount = 7;

    core::SceneObject* root = nullptr;
    std::array<core::Transform*, kPartCount> parts{};

    core::Transform& part(HumanoidPart which) const {
        return *parts[static_cast<std::size_t>(which)];
    }

    // Builds the figure under `parent` (the active scene's root when null). Every part gets a
    // MeshFilter and a MeshRenderer sharing `material`; the two arms share one mesh asset, as
    // do the two legs.
    static HumanoidRig build(core::Transform* parent, object::Ref<Material> material,
                             float height = 1.8f);

    static std::string_view partName(HumanoidPart part);
    // Parent part, or the part itself for the hips (the top of the rig).
    static HumanoidPart parentOf(HumanoidPart part);
    // Joint position of a part relative to the feet of a figure of the given height.
    static math::Vector3 jointPosition(HumanoidPart part, float height);
    // Adds the part's geometry relative to its joint, placed by `placement`.
    static void addPartGeometry(MeshBuilder& builder, HumanoidPart part,
                                const math::Matrix4x4& placement, float height, int segments = 12);
};

} // namespace engine::render
