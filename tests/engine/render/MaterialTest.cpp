/*
 * Pins down when a MeshRenderer draws a shared Material and when it draws a copy of its own.
 * Reading through drawMaterial() leaves the shared asset in place, while material() gives the slot
 * a private copy that can be edited without touching other renderers. The tests follow that copy
 * through creation, reuse after a new assignment, and destruction with its renderer or its slot.
 * The remaining ones cover Material alone: cloning, the render queue and the version counter.
 */
#include "engine/render/Material.h"

#include "RenderFixture.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace engine::render {
namespace {

using math::Color;

class MaterialTest : public testing::RenderFixture {
protected:
    // Compared before and after a call, this tells whether the call created an object.
    std::size_t liveObjects() { return world().objects().liveCount(); }
};

TEST_F(MaterialTest, EditsOfASharedMaterialReachEveryRendererUsingIt) {
    Material& shared = makeMaterial(Color::gray);
    MeshRenderer& a = makeBox("a", {}, &shared);
    MeshRenderer& b = makeBox("b", {}, &shared);
    // The color changes after both boxes exist, so a renderer that had copied the material on
    // assignment would still show gray.
    shared.setColor(Color::red);
    EXPECT_EQ(a.drawMaterial(0)->color(), Color::red);
    EXPECT_EQ(b.drawMaterial(0)->color(), Color::red);
    EXPECT_EQ(a.drawMaterial(0), &shared);
}

TEST_F(MaterialTest, OwnMaterialIsCopiedOnceAndEditsOnlyThatRenderer) {
    Material& shared = makeMaterial(Color::gray);
    shared.setName("Step");
    shared.setTexture("rung");
    MeshRenderer& a = makeBox("a", {}, &shared);
    MeshRenderer& b = makeBox("b", {}, &shared);
    // Taken once the setup is complete, so the later difference of one can only be the copy.
    const std::size_t before = liveObjects();

    // This getter has a side effect: the first call makes the copy and puts it in the slot.
    Material& own = a.material();
    EXPECT_EQ(liveObjects(), before + 1);
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(own.name(), "Step (Instance)");
    EXPECT_EQ(own.texture(), "rung");
    own.setColor(Color::white);

    EXPECT_EQ(&a.material(), &own); // the copy happens once
    EXPECT_EQ(liveObjects(), before + 1);
    EXPECT_EQ(a.drawMaterial(0), &own);
    // The copy replaces the asset in the slot, so even sharedMaterial() now returns it.
    EXPECT_EQ(a.sharedMaterial().get(), &own);
    EXPECT_TRUE(a.hasOwnMaterial());
    EXPECT_EQ(shared.color(), Color::gray);
    EXPECT_EQ(b.drawMaterial(0)->color(), Color::gray);
    EXPECT_FALSE(b.hasOwnMaterial());
}

// A step swaps between shared base/trap/fixed materials and blinks through its own copy.
TEST_F(MaterialTest, AssigningAgainDrawsTheAssetAndTheNextCopyReusesTheCopyObject) {
    Material& base = makeMaterial(Color::gray);
    Material& trap = makeMaterial(Color::red);
    MeshRenderer& step = makeBox("step", {}, &base);
    Material& own = step.material();
    own.setColor(Color::white);

    // Assigning puts the asset back in the slot but keeps the old copy object alive for the next
    // material() call.
    step.setMaterial(&trap);
    EXPECT_EQ(step.drawMaterial(0), &trap);
    EXPECT_FALSE(step.hasOwnMaterial());
    const std::size_t before = liveObjects();

    // The kept copy was white, so reading red here proves that it was filled again from trap and
    // not handed back with its old settings.
    const Color remembered = step.material().color(); // blink: remember, white, restore
    EXPECT_EQ(&step.material(), &own);
    EXPECT_EQ(remembered, Color::red);
    step.material().setColor(Color::white);
    step.material().setColor(remembered);
    // Four calls to material() since the count was taken have created nothing new.
    EXPECT_EQ(liveObjects(), before);
    EXPECT_EQ(trap.color(), Color::red);
    EXPECT_EQ(base.color(), Color::gray);
}

TEST_F(MaterialTest, OwnCopiesAreDestroyedWithTheRenderer) {
    Material& shared = makeMaterial(Color::gray);
    MeshRenderer& renderer = makeBox("a", {}, &shared);
    // A Ref can still be asked whether its target is live after the object is gone, which a plain
    // reference could not.
    object::Ref<Material> own = &renderer.material();
    world().destroy(renderer.sceneObject());
    // A frame runs before the checks, so the copy need only be gone by then, not when destroy()
    // returns.
    frames(1);
    EXPECT_FALSE(own.isLive());
    EXPECT_TRUE(object::Ref<Material>(&shared).isLive());
}

TEST_F(MaterialTest, SlotWithoutMaterialGetsADefaultOwnMaterial) {
    MeshRenderer& renderer = makeBox("a", {}, nullptr);
    EXPECT_EQ(renderer.drawMaterial(0), nullptr);
    // An index past the last slot also yields nullptr.
    EXPECT_EQ(renderer.drawMaterial(3), nullptr);
    // Asking for slot 1 leaves the list with slots 0 and 1, and with no asset to copy the new
    // material is white.
    Material& own = renderer.material(1);
    EXPECT_EQ(renderer.materialCount(), 2);
    EXPECT_EQ(own.color(), Color::white);
    EXPECT_EQ(renderer.drawMaterial(1), &own);
}

TEST_F(MaterialTest, ShrinkingTheMaterialListDestroysDroppedCopies) {
    Material& a = makeMaterial(Color::red);
    Material& b = makeMaterial(Color::blue);
    MeshRenderer& renderer = makeBox("r", {}, nullptr);
    renderer.setSharedMaterials({&a, &b});
    // The copy lives in slot 1, the one that the shorter list below drops.
    object::Ref<Material> own = &renderer.material(1);
    renderer.setSharedMaterials({&a});
    frames(1);
    EXPECT_FALSE(own.isLive());
    EXPECT_EQ(renderer.materialCount(), 1);
}

TEST_F(MaterialTest, CloneCopiesEverySetting) {
    Material& m = makeMaterial(Color::green, ShaderKind::Transparent);
    m.setName("Glass");
    // 3100 differs from the 3000 that this shader kind gets by default, so a clone that worked the
    // queue out again would be caught.
    m.setRenderQueue(3100);
    m.setTexture("glass");
    Material& copy = m.clone();
    EXPECT_EQ(copy.name(), "Glass (Instance)");
    EXPECT_EQ(copy.color(), Color::green);
    EXPECT_EQ(copy.shader(), ShaderKind::Transparent);
    EXPECT_EQ(copy.renderQueue(), 3100);
    EXPECT_EQ(copy.texture(), "glass");
}

TEST_F(MaterialTest, RenderQueueDefaultsToTheShaderKind) {
    struct Case {
        ShaderKind shader;
        int queue;
        bool transparent;
    };
    const Case cases[] = {
        {ShaderKind::Lit, 2000, false},
        {ShaderKind::Unlit, 2000, false},
        {ShaderKind::Transparent, 3000, true},
        {ShaderKind::ParticlesAlpha, 3000, true},
        {ShaderKind::ParticlesAdditive, 3000, true},
    };
    for (const Case& c : cases) {
        Material m(Color::white, c.shader);
        EXPECT_EQ(m.renderQueue(), c.queue);
        EXPECT_EQ(m.isTransparent(), c.transparent);
    }
    Material m(Color::white, ShaderKind::Transparent);
    // Transparency follows the queue, not the shader: the same Transparent material stops counting
    // as transparent at 2000.
    m.setRenderQueue(2000);
    EXPECT_FALSE(m.isTransparent());
}

TEST_F(MaterialTest, EveryChangeBumpsTheVersion) {
    Material& m = makeMaterial(Color::white);
    std::uint32_t version = m.version();
    m.setColor(Color::red);
    EXPECT_GT(m.version(), version);
    // Read again so that the shader change is measured by itself; otherwise the earlier color
    // change would satisfy the next check.
    version = m.version();
    m.setShader(ShaderKind::Unlit);
    EXPECT_GT(m.version(), version);
}

} // namespace
} // namespace engine::render
