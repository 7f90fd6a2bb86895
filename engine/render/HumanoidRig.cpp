/*
 * Builds a simple jointed figure from a fixed table of body parts. Each row gives a part's parent,
 * joint, shape and size for the reference height, and the functions scale these by the requested
 * height. Geometry is made relative to the joint, so turning a part's transform swings it about
 * that joint. build first makes the meshes and then the scene objects, linking each part to its
 * parent's transform.
 */
#include "engine/render/HumanoidRig.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <array>

namespace engine::render {

using math::Matrix4x4;
using math::Vector3;

namespace {

// Proportions of a 1.8 tall figure; everything scales with the height.
constexpr float kReferenceHeight = 1.8f;

// Joints are measured from the feet and not from the parent; build subtracts the parent's joint to
// get local positions.
struct PartLayout {
    const char* name;
    HumanoidPart parent;
    Vector3 joint;  // relative to the feet
    Vector3 offset; // centre of the geometry relative to the joint
    enum class Kind { Box, Sphere, Capsule } kind;
    Vector3 size; // box: edges; sphere: x = radius; capsule: x = radius, y = height
};

const std::array<PartLayout, HumanoidRig::kPartCount>& layout() {
    using K = PartLayout::Kind;
    // Rows are looked up by the enum's value, so they must follow its order. A parent must come
    // before its children, and each right limb directly after its left one, because build relies
    // on both. Hips names itself as parent, which marks the top of the tree.
    static const std::array<PartLayout, HumanoidRig::kPartCount> parts{{
        {"Hips", HumanoidPart::Hips, {0, 0.95f, 0}, {0, 0, 0}, K::Box, {0.32f, 0.18f, 0.18f}},
        {"Torso", HumanoidPart::Hips, {0, 1.02f, 0}, {0, 0.23f, 0}, K::Box, {0.36f, 0.46f, 0.2f}},
        {"Head", HumanoidPart::Torso, {0, 1.52f, 0}, {0, 0.14f, 0}, K::Sphere, {0.13f, 0, 0}},
        {"LeftArm",
         HumanoidPart::Torso,
         {-0.23f, 1.44f, 0},
         {0, -0.29f, 0},
         K::Capsule,
         {0.05f, 0.64f, 0}},
        {"RightArm",
         HumanoidPart::Torso,
         {0.23f, 1.44f, 0},
         {0, -0.29f, 0},
         K::Capsule,
         {0.05f, 0.64f, 0}},
        {"LeftLeg",
         HumanoidPart::Hips,
         {-0.1f, 0.9f, 0},
         {0, -0.44f, 0},
         K::Capsule,
         {0.07f, 0.9f, 0}},
        {"RightLeg",
         HumanoidPart::Hips,
         {0.1f, 0.9f, 0},
         {0, -0.44f, 0},
         K::Capsule,
         {0.07f, 0.9f, 0}},
    }};
    return parts;
}

const PartLayout& layoutOf(HumanoidPart part) {
    return layout()[static_cast<std::size_t>(part)];
}

} // namespace

std::string_view HumanoidRig::partName(HumanoidPart part) {
    return layoutOf(part).name;
}

HumanoidPart HumanoidRig::parentOf(HumanoidPart part) {
    return layoutOf(part).parent;
}

// At height 0.9 the scale is 0.5, so the shoulder at 1.44 comes out at 0.72.
Vector3 HumanoidRig::jointPosition(HumanoidPart part, float height) {
    return layoutOf(part).joint * (height / kReferenceHeight);
}

void HumanoidRig::addPartGeometry(MeshBuilder& builder, HumanoidPart part,
                                  const Matrix4x4& placement, float height, int segments) {
    const PartLayout& p = layoutOf(part);
    const float s = height / kReferenceHeight;
    // The offset is applied inside the placement, so it turns with the part. The torso's offset of
    // 0.23 is half its height of 0.46, which puts the bottom of the box at the joint.
    const Matrix4x4 centre = placement * Matrix4x4::translate(p.offset * s);
    switch (p.kind) {
    case PartLayout::Kind::Box:
        builder.addBox(centre, p.size * s);
        break;
    case PartLayout::Kind::Sphere:
        builder.addSphere(centre, p.size.x * s, segments);
        break;
    case PartLayout::Kind::Capsule:
        builder.addCapsule(centre, p.size.x * s, p.size.y * s, segments);
        break;
    }
}

HumanoidRig HumanoidRig::build(core::Transform* parent, object::Ref<Material> material,
                               float height) {
    core::World& world = core::World::current();
    HumanoidRig rig;
    rig.root = &world.createSceneObject("Humanoid", nullptr, parent);
    // One mesh per distinct part; left and right limbs share theirs.
    std::array<Mesh*, kPartCount> meshes{};
    for (int i = 0; i < kPartCount; ++i) {
        const auto part = static_cast<HumanoidPart>(i);
        const bool mirrored = part == HumanoidPart::RightArm || part == HumanoidPart::RightLeg;
        // Reusing the left mesh works because both rows have the same offset and size and differ
        // only in the joint. A size changed on the right row alone would not show here.
        if (mirrored) {
            meshes[static_cast<std::size_t>(i)] = meshes[static_cast<std::size_t>(i - 1)];
            continue;
        }
        MeshBuilder builder;
        // The identity placement leaves the joint at the mesh origin. Height is already in the
        // vertices, so the transforms need no scale.
        addPartGeometry(builder, part, Matrix4x4::identity, height);
        Mesh& mesh = world.createDataAsset<Mesh>();
        mesh.setName(std::string("Humanoid") + layoutOf(part).name);
        builder.build(mesh);
        mesh.notifyLoaded();
        meshes[static_cast<std::size_t>(i)] = &mesh;
    }
    for (int i = 0; i < kPartCount; ++i) {
        const auto part = static_cast<HumanoidPart>(i);
        // The parent's entry in rig.parts must be filled by now. Hips is its own parent and would
        // read its own empty entry, so it hangs from the root instead.
        core::Transform* parentTransform =
            part == HumanoidPart::Hips ? &rig.root->transform()
                                       : rig.parts[static_cast<std::size_t>(parentOf(part))];
        core::SceneObject& object =
            world.createSceneObject(layoutOf(part).name, nullptr, parentTransform);
        const Vector3 parentJoint =
            part == HumanoidPart::Hips ? Vector3::zero : jointPosition(parentOf(part), height);
        // At the reference height an arm sits 1.44 - 1.02 = 0.42 above the torso's joint.
        object.transform().setLocalPosition(jointPosition(part, height) - parentJoint);
        object.addComponent<MeshFilter>(object::Ref<Mesh>(meshes[static_cast<std::size_t>(i)]));
        object.addComponent<MeshRenderer>().setSharedMaterial(material);
        rig.parts[static_cast<std::size_t>(i)] = &object.transform();
    }
    return rig;
}

} // namespace engine::render
