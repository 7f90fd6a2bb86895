/*
 * Builds one scene of boxes, a blend-shaped mesh, particles and a fading canvas, then drives it
 * through a single per-frame lambda. The first thirty frames let buffers and caches fill, and the
 * allocation counter is compared only across the next thirty. Both halves run the same changes, so
 * the measured frames ask for the same kind of work as the warm-up.
 */
#include "GlFixture.h"
#include "alloc/CountingAllocator.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/BlendShapeBox.h"

namespace engine::testing {
namespace {

using math::Color;

class RendererAllocationTest : public GlFixture {};

// A steady frame (moving boxes, a blend shape animating, particles flying, a fading canvas
// group over text) is drawn without heap allocation once the caches are warm.
TEST_F(RendererAllocationTest, SteadyFramesAllocateNothing) {
    makeCamera(Color::black);
    core::SceneObject::create("Sun").addComponent<render::Light>();
    render::Material& material = makeMaterial(Color::white);
    std::vector<render::MeshRenderer*> boxes;
    for (int i = 0; i < 20; ++i) {
        // The x position cycles through -2 to 2, so the twenty boxes stand four deep in five
        // places: box 7 gets 7 % 5 - 2 = 0.
        boxes.push_back(&makeBox("Box", {static_cast<float>(i % 5) - 2, 0, 0}, &material));
    }
    render::Mesh& mesh = blendShapeBox(3);
    auto& skinned = core::SceneObject::create("Step").addComponent<render::SkinnedMeshRenderer>(
        object::Ref<render::Mesh>(mesh));
    skinned.setSharedMaterial(&material);
    auto& particles = core::SceneObject::create("Sparks").addComponent<render::ParticleSystem>();
    particles.emissionRate = 50;
    particles.startLifetime = 1.0f; // a steady count within the warm-up
    ui::RectTransform& canvas = makeCanvas();
    ui::RectTransform& panel = ui::createUiObject("Panel", &canvas);
    panel.stretchToParent();
    panel.sceneObject().addComponent<ui::Image>().setColor({0, 0, 1, 0.5f});
    auto& group = panel.sceneObject().addComponent<ui::CanvasGroup>();
    ui::RectTransform& labelRect = ui::createUiObject("Label", &panel);
    labelRect.stretchToParent();
    labelRect.sceneObject().addComponent<ui::Text>().setText("Steady <b>text</b>");

    auto step = [&](int frame) {
        float t = static_cast<float>(frame);
        for (render::MeshRenderer* box : boxes) {
            box->transform().setRotation(math::Quaternion::euler({0, t * 3.0f, 0}));
        }
        // The weight climbs by one a frame, from 0 to 59 over the whole test, so the shape is bent
        // anew in the measured frames too.
        skinned.setBlendShapeWeight(2, static_cast<float>(frame % 100));
        // Alternates between 0.5 and 0.9, so the group's alpha differs from the frame before.
        group.setAlpha(0.5f + 0.4f * static_cast<float>(frame % 2));
        frames(1);
        renderer_->renderFrame(kWidth, kHeight);
    };
    for (int frame = 0; frame < 30; ++frame) {
        step(frame);
    }
    // Read after the warm-up, so allocations made by the setup and the first thirty frames drop
    // out of the difference.
    std::size_t before = allocationCount();
    for (int frame = 30; frame < 60; ++frame) {
        step(frame);
    }
    EXPECT_EQ(allocationCount() - before, 0u);
    // Without live particles the zero above would say nothing about drawing them.
    EXPECT_GT(particles.particleCount(), 0);
}

} // namespace
} // namespace engine::testing
