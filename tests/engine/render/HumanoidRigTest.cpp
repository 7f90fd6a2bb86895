/*
 * Builds a humanoid figure under a holder object and checks its hierarchy, joint positions,
 * materials and meshes. Each part is an object parented to its parent part, with the hips directly
 * under the root, and the static functions of the rig supply the expected names, parents and joint
 * positions.
 */
#include "engine/render/HumanoidRig.h"

#include "RenderFixture.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

using math::Vector3;

class HumanoidRigTest : public testing::RenderFixture {};

TEST_F(HumanoidRigTest, BuildsOneRenderedObjectPerPartWithItsOriginAtTheJoint) {
    Material& skin = makeMaterial(math::Color::white);
    core::SceneObject& holder = core::SceneObject::create("Player");
    // Raising the holder by 10 shows that the parts are placed relative to it and not to the world
    // origin.
    holder.transform().setPosition({0, 10, 0});
    const HumanoidRig rig = HumanoidRig::build(&holder.transform(), &skin, 1.8f);

    ASSERT_NE(rig.root, nullptr);
    EXPECT_EQ(rig.root->transform().parent(), &holder.transform());
    for (int i = 0; i < HumanoidRig::kPartCount; ++i) {
        // The cast needs the part values to run from 0 to kPartCount - 1 without gaps.
        const auto part = static_cast<HumanoidPart>(i);
        const core::Transform& t = rig.part(part);
        SCOPED_TRACE(std::string(HumanoidRig::partName(part)));
        EXPECT_EQ(t.sceneObject().name(), HumanoidRig::partName(part));
        // The hips head the chain of parts, so their parent is the root and parentOf() is not
        // asked for them.
        const core::Transform& expectedParent = part == HumanoidPart::Hips
                                                    ? rig.root->transform()
                                                    : rig.part(HumanoidRig::parentOf(part));
        EXPECT_EQ(t.parent(), &expectedParent);
        EXPECT_TRUE(math::approximatelyEqual(
            t.position(), Vector3{0, 10, 0} + HumanoidRig::jointPosition(part, 1.8f)));
        const auto* renderer = t.sceneObject().getComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->drawMaterial(0), &skin);
        ASSERT_NE(renderer->drawMesh(), nullptr);
        // An empty string means that the mesh has no problem to report.
        EXPECT_EQ(renderer->drawMesh()->validate(), "");
    }
    // Limbs hang below their joints; left and right share their meshes.
    const auto* leftLeg =
        rig.part(HumanoidPart::LeftLeg).sceneObject().getComponent<MeshRenderer>();
    const auto* rightLeg =
        rig.part(HumanoidPart::RightLeg).sceneObject().getComponent<MeshRenderer>();
    EXPECT_EQ(leftLeg->drawMesh(), rightLeg->drawMesh());
    // Mesh bounds are relative to the joint, so a top close to 0 means the leg extends downwards
    // from it.
    EXPECT_LT(leftLeg->drawMesh()->bounds().max().y, 0.05f);
    EXPECT_NEAR(leftLeg->bounds().min().y, 10.0f, 0.02f); // feet on the holder's origin
    EXPECT_GT(rig.part(HumanoidPart::Head).position().y,
              rig.part(HumanoidPart::Torso).position().y);
    EXPECT_LT(rig.part(HumanoidPart::LeftArm).position().x, 0.0f);
}

TEST_F(HumanoidRigTest, JointsScaleWithHeight) {
    // 0.9 is half of 1.8, so the joint offset must halve as well.
    EXPECT_TRUE(
        math::approximatelyEqual(HumanoidRig::jointPosition(HumanoidPart::Head, 0.9f),
                                 HumanoidRig::jointPosition(HumanoidPart::Head, 1.8f) * 0.5f));
}

} // namespace
} // namespace engine::render
