/*
 * Checks how a scene turns the world's renderers and particle systems into two sorted draw lists
 * for one camera. Each test places objects, calls collect() and reads back the opaque and
 * transparent items, mostly as object names so that a failure shows the order. Tests call
 * collect() again after changing layers, materials or flags, which also shows that a new pass
 * replaces the earlier result instead of adding to it. The camera sits at z = -10, so an object's
 * view depth is its z plus 10.
 */
#include "engine/render/RenderScene.h"

#include "BlendShapeBox.h"
#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace engine::render {
namespace {

using math::Color;
using math::Vector3;

// A camera at z = -10 looking along +z at the origin.
class RenderSceneTest : public testing::RenderFixture {
protected:
    RenderSceneTest() {
        core::SceneObject& object = core::SceneObject::create("Camera");
        object.transform().setPosition({0, 0, -10});
        camera = &object.addComponent<Camera>();
        // The shader kind decides the list: the default lit material goes to the opaque items, the
        // transparent one to the blended items.
        opaque = &makeMaterial(Color::gray);
        glass = &makeMaterial(Color(1, 1, 1, 0.5f), ShaderKind::Transparent);
    }

    // Maps items to the names of their objects, keeping the order of the list. An item comes from
    // either a renderer or a particle system, so the particle system is used when the renderer is
    // null.
    std::vector<std::string> names(std::span<const DrawItem> items) {
        std::vector<std::string> result;
        for (const DrawItem& item : items) {
            const core::Component* c = item.renderer
                                           ? static_cast<const core::Component*>(item.renderer)
                                           : item.particleSystem;
            result.push_back(c->sceneObject().name());
        }
        return result;
    }

    std::vector<std::string> opaqueNames() { return names(scene.opaque()); }
    std::vector<std::string> transparentNames() { return names(scene.transparent()); }

    Camera* camera;
    Material* opaque;
    Material* glass;
    RenderScene scene;
};

TEST_F(RenderSceneTest, CullingMaskSelectsObjectsByLayer) {
    struct Case {
        int layer;
        int mask;
        bool drawn;
    };
    // An object is drawn when the bit of its layer is set in the mask. Layer 4 is bit 16, and (1
    // << 5) | (1 << 3) is 40, which lacks it, so nothing is drawn; layer 3 is bit 8, which 40
    // contains. Layer 31 uses the sign bit, and -1 has that one set too.
    const Case cases[] = {
        {0, -1, true},
        {31, -1, true},
        {0, 0, false},
        {5, 1 << 5, true},
        {5, ~(1 << 5), false},
        {4, (1 << 5) | (1 << 3), false},
        {3, (1 << 5) | (1 << 3), true},
    };
    MeshRenderer& box = makeBox("box", {}, opaque);
    for (const Case& c : cases) {
        box.sceneObject().setLayer(c.layer);
        camera->cullingMask = c.mask;
        scene.collect(*camera);
        EXPECT_EQ(scene.opaque().size(), c.drawn ? 1u : 0u) << c.layer << " / " << c.mask;
    }
}

// Each box after the first breaks exactly one condition, so an extra name in the result points at
// the check that failed.
TEST_F(RenderSceneTest, OnlyEnabledRenderersOnActiveObjectsWithMeshAndMaterialAreDrawn) {
    makeBox("drawn", {}, opaque);
    makeBox("disabled", {}, opaque).setEnabled(false);
    makeBox("inactive", {}, opaque).sceneObject().setActive(false);
    makeBox("no material", {}, nullptr);
    MeshRenderer& noMesh = makeBox("no mesh", {}, opaque);
    noMesh.getComponent<MeshFilter>()->setMesh(nullptr);
    core::SceneObject& parent = core::SceneObject::create("parent");
    makeBox("child of inactive", {}, opaque).transform().setParent(&parent.transform());
    // The child stays active itself and is left out only because its parent is not. The parent is
    // switched off after the child is attached, so the state has to reach existing children.
    parent.setActive(false);

    scene.collect(*camera);
    EXPECT_EQ(opaqueNames(), (std::vector<std::string>{"drawn"}));
}

// The boxes are created out of depth order, at depths 30, 10 and 20, so creation order cannot pass
// for a sorted result.
TEST_F(RenderSceneTest, OpaqueSortsNearFirstAndTransparentFarFirst) {
    makeBox("opaque far", {0, 0, 20}, opaque);
    makeBox("opaque near", {0, 0, 0}, opaque);
    makeBox("opaque mid", {0, 0, 10}, opaque);
    makeBox("glass near", {0, 0, 0}, glass);
    makeBox("glass far", {0, 0, 20}, glass);
    makeBox("glass mid", {0, 0, 10}, glass);
    scene.collect(*camera);
    EXPECT_EQ(opaqueNames(), (std::vector<std::string>{"opaque near", "opaque mid", "opaque far"}));
    EXPECT_EQ(transparentNames(),
              (std::vector<std::string>{"glass far", "glass mid", "glass near"}));
    // The nearest box is at z = 0 and the camera at z = -10, which gives a depth of 10.
    EXPECT_FLOAT_EQ(scene.opaque()[0].viewDepth, 10.0f);
}

TEST_F(RenderSceneTest, RenderQueueThenSortingOrderComeBeforeDistance) {
    Material& overlay = makeMaterial(Color::white, ShaderKind::Transparent);
    // At depth 40 this box would come first by distance among blended items; its queue moves it to
    // the end.
    overlay.setRenderQueue(kOverlayQueue);
    makeBox("overlay far", {0, 0, 30}, &overlay);
    makeBox("far", {0, 0, 20}, glass);
    makeBox("near on top", {0, 0, 0}, glass).sortingOrder = 1;
    makeBox("near", {0, 0, 1}, glass);
    scene.collect(*camera);
    EXPECT_EQ(transparentNames(),
              (std::vector<std::string>{"far", "near", "near on top", "overlay far"}));
}

// All four boxes have the same material and depth 15, so no sort key separates them and the order
// must come from a stable rule.
TEST_F(RenderSceneTest, EqualKeysKeepCreationOrder) {
    for (const char* name : {"a", "b", "c", "d"}) {
        makeBox(name, {0, 0, 5}, opaque);
    }
    scene.collect(*camera);
    EXPECT_EQ(opaqueNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(RenderSceneTest, ObjectsOutsideTheFrustumAreCulled) {
    makeBox("in front", {0, 0, 0}, opaque);
    // Ten units behind the camera, while the last culled box lies 2010 units ahead and the left
    // one 100 units to the side. Those three make up the culled count.
    makeBox("behind", {0, 0, -20}, opaque);
    makeBox("far left", {-100, 0, 0}, opaque);
    makeBox("beyond far plane", {0, 0, 2000}, opaque);
    makeBox("straddling the edge", {-3.3f, 0, 0}, opaque);
    scene.collect(*camera);
    EXPECT_EQ(opaqueNames(), (std::vector<std::string>{"in front", "straddling the edge"}));
    EXPECT_EQ(scene.culledCount(), 3);
    // With culling off, even the box behind the camera becomes an item, so all five are listed.
    scene.frustumCulling = false;
    scene.collect(*camera);
    EXPECT_EQ(scene.opaque().size(), 5u);
}

TEST_F(RenderSceneTest, EachSubMeshWithAMaterialIsAnItem) {
    // A separate mesh is built here because makeBox() shares one mesh between boxes, and changing
    // its submeshes would change them all.
    Mesh& mesh = world().createDataAsset<Mesh>();
    MeshFactory::build(mesh, MeshShape::Box);
    // The second range starts at 18, where the first one ends. The material at index 0 goes with
    // the first submesh and the one at index 1 with the second.
    mesh.setSubMeshes({{0, 18}, {18, 18}});
    MeshRenderer& renderer = makeBox("two parts", {}, nullptr);
    renderer.getComponent<MeshFilter>()->setMesh(&mesh);
    renderer.setSharedMaterials({opaque, glass});
    scene.collect(*camera);
    ASSERT_EQ(scene.opaque().size(), 1u);
    ASSERT_EQ(scene.transparent().size(), 1u);
    EXPECT_EQ(scene.opaque()[0].subMesh, 0);
    EXPECT_EQ(scene.transparent()[0].subMesh, 1);
    EXPECT_EQ(scene.transparent()[0].color, glass->color());
    // With one material for two submeshes, the second has none and yields no item. The sum of both
    // lists is checked, so it cannot turn up in the other list unnoticed.
    renderer.setSharedMaterials({opaque});
    scene.collect(*camera);
    EXPECT_EQ(scene.opaque().size() + scene.transparent().size(), 1u);
}

TEST_F(RenderSceneTest, ItemsCarryMatrixColourAndBlendWeights) {
    core::SceneObject& object = core::SceneObject::create("step");
    object.transform().setPosition({1, 2, 3});
    auto& step = object.addComponent<SkinnedMeshRenderer>(&testing::blendShapeBox(3));
    step.setSharedMaterial(opaque);
    // Only the last of three shapes gets a weight, yet the item must carry three, so that a
    // weight's index still matches its shape.
    step.setBlendShapeWeight(2, 50);
    // The colour is changed after the shared material was assigned, so the item has to pick up the
    // colour current at collection.
    step.material().setColor(Color::red);
    scene.collect(*camera);
    ASSERT_EQ(scene.opaque().size(), 1u);
    const DrawItem& item = scene.opaque()[0];
    EXPECT_EQ(item.mesh, step.mesh().get());
    EXPECT_EQ(item.color, Color::red);
    EXPECT_EQ(item.localToWorld.getPosition(), Vector3(1, 2, 3));
    ASSERT_EQ(item.blendWeights.size(), 3u);
    EXPECT_EQ(item.blendWeights[2], 50.0f);
    EXPECT_TRUE(item.castShadows);
}

TEST_F(RenderSceneTest, LiveParticlesAreDrawnWithTheBlendedItems) {
    core::SceneObject& object = core::SceneObject::create("sparks");
    auto& sparks = object.addComponent<ParticleSystem>();
    sparks.material = &makeMaterial(Color::yellow, ShaderKind::ParticlesAdditive);
    // Without automatic play, the only particles are those emitted by hand below, and a system
    // with no live particles must give no item.
    sparks.playOnEnable = false;
    makeBox("glass", {0, 0, 5}, glass);
    scene.collect(*camera);
    EXPECT_EQ(transparentNames(), (std::vector<std::string>{"glass"}));

    sparks.emit(3);
    scene.collect(*camera);
    // The glass is at depth 15 and the sparks at depth 10, so both kinds are sorted together by
    // distance.
    EXPECT_EQ(transparentNames(), (std::vector<std::string>{"glass", "sparks"})); // far first
    const DrawItem& item = scene.transparent()[1];
    // A particle item has no mesh; what it draws is in its particle list.
    EXPECT_EQ(item.mesh, nullptr);
    EXPECT_EQ(item.particles.size(), 3u);
    EXPECT_EQ(item.color, Color::yellow);

    object.setLayer(4);
    camera->cullingMask = ~(1 << 4);
    scene.collect(*camera);
    EXPECT_EQ(transparentNames(), (std::vector<std::string>{"glass"}));
}

TEST_F(RenderSceneTest, FrameCarriesCameraAndLighting) {
    core::SceneObject& sun = core::SceneObject::create("sun");
    // A turn of 90 degrees about x swings the forward axis from +z to straight down, the direction
    // expected below.
    sun.transform().setEulerAngles({90, 0, 0});
    auto& light = sun.addComponent<Light>();
    light.color = Color::yellow;
    light.intensity = 0.8f;
    RenderSettings::setAmbientLight(Color::blue);
    camera->backgroundColor = Color::black;
    // Moving view space up by 1 equals moving the camera down by 1, so the position becomes (0,
    // -1, -10) though the transform stays at (0, 0, -10). The scene must therefore take the
    // position from the view matrix.
    camera->setWorldToCameraMatrix(math::Matrix4x4::translate({0, 1, 0}) *
                                   camera->worldToCameraMatrix());

    scene.collect(*camera);
    EXPECT_EQ(scene.camera(), camera);
    EXPECT_TRUE(scene.lighting().hasDirectional);
    EXPECT_TRUE(math::approximatelyEqual(scene.lighting().direction, Vector3::down));
    EXPECT_EQ(scene.lighting().color, Color::yellow);
    EXPECT_FLOAT_EQ(scene.lighting().intensity, 0.8f);
    EXPECT_EQ(scene.lighting().ambient, Color::blue);
    EXPECT_EQ(scene.clearColor(), Color::black);
    EXPECT_TRUE(math::approximatelyEqual(scene.cameraPosition(), {0, -1, -10}));
    EXPECT_TRUE(math::approximatelyEqual(
        scene.viewProjection(), camera->projectionMatrix() * camera->worldToCameraMatrix()));

    light.setEnabled(false);
    scene.collect(*camera);
    EXPECT_FALSE(scene.lighting().hasDirectional);
}

} // namespace
} // namespace engine::render
