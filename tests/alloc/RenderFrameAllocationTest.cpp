/*
 * Checks that a steady frame of rendering, animation and particles makes no global operator new
 * calls. The test fills a scene with boxes, blend-shaped steps, animators and particle systems and
 * hands pointers to a driver component. In each update the driver changes colours, weights,
 * animator parameters and particle playback; in late update it collects the scene for each camera.
 * After 60 warm-up frames the allocation count must stay the same for 120 more, while two running
 * totals show that drawing and animation took place.
 */
#include "CountingAllocator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderScene.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/render/BlendShapeBox.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace engine::render;
using engine::core::Component;
using engine::core::SceneObject;
using engine::math::Color;
using engine::math::Vector3;
using engine::object::Ref;

// Changes what the renderers draw every frame and collects the scene for the main camera, as
// a game and its backend would.
class FrameDriver : public Component {
public:
    std::vector<MeshRenderer*> blinking;
    std::vector<SkinnedMeshRenderer*> steps;
    std::vector<Animator*> climbers;
    // Must be set before the first frame, as onUpdate uses it unchecked.
    ParticleSystem* fire = nullptr;
    // The scene and the camera list are members so that their storage is reused from frame to
    // frame; a local vector would allocate each time it was filled.
    RenderScene scene;
    std::vector<Camera*> cameras;
    std::size_t drawn = 0;
    int frame = 0;

protected:
    void onUpdate() override {
        ++frame;
        for (MeshRenderer* r : blinking) {
            // The colour is set through the renderer's material() and not on the lit and glass
            // assets that the boxes share.
            r->material().setColor(frame % 2 ? Color::white : Color::red);
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // Each step runs one unit ahead of the one before it, and the weight wraps at 100: in
            // frame 130, step 5 gets weight 35.
            steps[i]->setBlendShapeWeight(2,
                                          static_cast<float>((frame + static_cast<int>(i)) % 100));
            // Only the first five steps are baked here, straight after their weight changed, so
            // the baked mesh is requested for a new weight in each frame.
            if (i < 5) {
                drawn += steps[i]->bakedMesh().vertexCount() > 0 ? 1 : 0;
            }
        }
        for (Animator* a : climbers) {
            a->setTrigger("Climb");
            // True for remainders 21 to 29, that is nine frames out of every 30, so the animators
            // keep entering and leaving the fall.
            a->setBool("Falling", frame % 30 > 20);
        }
        // Toggles playback on every tenth frame, so both stopping and restarting fall inside the
        // measured frames.
        if (frame % 10 == 0) {
            fire->isPlaying() ? fire->stop() : fire->play();
        }
    }
    // Collecting waits for late update so that the scene is gathered after this frame's changes.
    void onLateUpdate() override {
        Camera::allInDrawOrder(cameras);
        for (Camera* camera : cameras) {
            scene.collect(*camera);
            drawn += scene.opaque().size() + scene.transparent().size();
        }
    }
};

TEST(RenderFrameAllocation, ASteadyFrameOfRenderingAnimationAndParticlesAllocatesNothing) {
    engine::runtime::Engine engine;
    engine.world().scenes().createScene("Render");
    auto& world = engine.world();

    SceneObject& cameraObject = SceneObject::create("Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0, 5, -20});
    cameraObject.addComponent<Camera>();
    SceneObject::create("Sun").addComponent<Light>();

    auto& lit = world.createDataAsset<Material>(Color::gray);
    auto& glass = world.createDataAsset<Material>(Color::cyan, ShaderKind::Transparent);
    Mesh& box = MeshFactory::box();
    Mesh& stepMesh = engine::testing::blendShapeBox(3);

    SceneObject& driverObject = SceneObject::create("Driver");
    // The driver is added before its lists and fire are filled in; that works because no frame
    // runs until the whole scene is built.
    auto& driver = driverObject.addComponent<FrameDriver>();
    for (int i = 0; i < 300; ++i) {
        SceneObject& object = SceneObject::create("Box");
        // Twenty columns with z staggered by seven: box 47 lands at x = -3, y = 2, z = 5.
        object.transform().setPosition({static_cast<float>(i % 20) - 10.0f,
                                        static_cast<float>(i / 20), static_cast<float>(i % 7)});
        object.addComponent<MeshFilter>(Ref<Mesh>(&box));
        auto& renderer = object.addComponent<MeshRenderer>();
        // One box in five is glass and one in six blinks, so 10 of the 50 blinking boxes are
        // transparent and both kinds of material change colour.
        renderer.setSharedMaterial(i % 5 == 0 ? &glass : &lit);
        if (i % 6 == 0) {
            driver.blinking.push_back(&renderer);
        }
    }
    for (int i = 0; i < 50; ++i) {
        SceneObject& object = SceneObject::create("Step");
        object.transform().setPosition({0, static_cast<float>(i) * 0.5f, 0});
        auto& step = object.addComponent<SkinnedMeshRenderer>(&stepMesh);
        step.setSharedMaterial(&lit);
        driver.steps.push_back(&step);
    }
    auto& controller = world.createDataAsset<AnimatorController>();
    controller.addParameter("Climb", AnimatorParameterType::Trigger);
    controller.addParameter("Falling", AnimatorParameterType::Bool);
    controller.addState("Idle");
    controller.addState("Climb", 0.05f, false);
    controller.addState("Fall");
    // With the driver's parameters the animators go round all three states. The trigger, set in
    // every frame, leads from Idle to Climb, exit time leads back, Falling pulls any state into
    // Fall, and clearing it returns to Idle.
    controller.addTransition("Idle", "Climb", {{"Climb", AnimatorConditionMode::If, 0}}).duration =
        0.02f;
    controller.addTransition("Climb", "Idle").hasExitTime = true;
    controller.addAnyStateTransition("Fall", {{"Falling", AnimatorConditionMode::If, 0}});
    controller.addTransition("Fall", "Idle", {{"Falling", AnimatorConditionMode::IfNot, 0}});
    // The motion callbacks hold this by reference, so it must live as long as frames are run. It
    // becomes positive only if a Climb motion ran with a phase and weight above zero.
    float pose = 0.0f;
    for (int i = 0; i < 5; ++i) {
        auto& animator = SceneObject::create("Climber").addComponent<Animator>(&controller);
        animator.setStateMotion(
            "Climb", [&pose](Animator&, float phase, float weight) { pose += phase * weight; });
        driver.climbers.push_back(&animator);
    }
    for (int i = 0; i < 10; ++i) {
        auto& system = SceneObject::create("Sparks").addComponent<ParticleSystem>();
        // At 200 particles a second living up to 0.8 seconds, steady emission keeps at most about
        // 160 alive, which leaves room for bursts under the limit of 300.
        system.emissionRate = 200.0f;
        system.bursts = {{0.0f, 50, 3, 0.1f}};
        system.duration = 1.0f;
        system.startLifetime = {0.2f, 0.8f};
        system.gravityModifier = 1.0f;
        system.setMaxParticles(300);
        system.material = &glass;
        if (i == 0) {
            driver.fire = &system;
        }
    }

    // Sixty frames include two rounds of the Falling flag and six playback toggles, so these paths
    // have all run before counting starts.
    engine.runFrames(60); // warm-up: copies made, lists grown
    const std::size_t before = allocationCount();
    // 120 frames cover a full 100-frame sweep of the blend weights and four rounds of the Falling
    // flag.
    engine.runFrames(120);
    EXPECT_EQ(allocationCount() - before, 0u);
    // Guards against an empty result: a scene with nothing collected or baked would also allocate
    // nothing.
    EXPECT_GT(driver.drawn, 0u);
    EXPECT_GT(pose, 0.0f);
}

} // namespace
