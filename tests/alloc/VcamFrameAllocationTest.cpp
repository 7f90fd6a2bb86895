/*
 * Checks that 240 frames of camera work add nothing to the allocation count once 120 warm-up
 * frames have run. CameraDriver moves the followed object, changes the first camera's settings and
 * uses priorities to pick which of three virtual cameras should be live, while a listener on the
 * brain counts the activations. Apart from the steady climb, the driver's script repeats every 60
 * frames, so the warm-up goes through it twice.
 */
#include "CountingAllocator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/time/ClockSource.h"
#include "engine/vcam/BlendSettings.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/NoiseSettings.h"
#include "engine/vcam/VirtualCamera.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace engine::vcam;
using engine::core::Component;
using engine::core::SceneObject;
using engine::core::Transform;
using engine::math::Vector3;

// Moves the climber, pulls the gameplay camera back and forth, pulses its shake and hands the
// picture between three cameras (the blend to the second is cut short by the third).
class CameraDriver : public Component {
public:
    Transform* climber = nullptr;
    VirtualCamera* cameras[3] = {};
    int frame = 0;

protected:
    void onUpdate() override {
        ++frame;
        climber->setPosition(climber->position() + Vector3(0, 0.05f, 0));
        // Grows from 8.0 to 9.9 over 20 frames, then drops straight back to 8.0.
        cameras[0]->body.cameraDistance = 8.0f + static_cast<float>(frame % 20) * 0.1f;
        cameras[0]->noise.amplitudeGain = frame % 10 < 3 ? 5.0f : 0.0f;
        const int phase = frame % 60;
        for (int i = 0; i < 3; ++i) {
            cameras[i]->priority = 0;
        }
        // All priorities were cleared just above, so exactly one camera stands at 1: the first for
        // phases 0 to 19, the second for 20 and 21, the third for 22 to 59.
        cameras[phase < 20 ? 0 : (phase < 22 ? 1 : 2)]->priority = 1;
    }
};

TEST(VcamFrameAllocation, SteadyFramesOfFollowingShakingAndBlendingAllocateNothing) {
    engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
    engine.world().scenes().createScene("Cameras");
    auto& world = engine.world();

    SceneObject& cameraObject = SceneObject::create("Main Camera");
    cameraObject.addComponent<engine::render::Camera>();
    auto& brain = cameraObject.addComponent<CameraBrain>();
    brain.defaultBlend = {BlendStyle::EaseInOut, 0.5f};
    auto& blends = world.createDataAsset<BlendSettings>();
    // The second camera holds priority for only two frames, which at a clock step of 0.1 covers
    // 0.2 of this 0.3 blend.
    blends.blends = {{"Gameplay", "Overview", {engine::math::Curve::easeInOut(0, 0, 1, 1), 0.3f}},
                     {"*", "Gameplay", {BlendStyle::Cut, 0.0f}}};
    brain.customBlends = &blends;
    int activations = 0;
    brain.cameraActivated.addListener([&](VirtualCamera*, VirtualCamera*) { ++activations; });

    auto& profile = world.createDataAsset<NoiseSettings>();
    profile.position = {{Vector3(0.3f, 0.3f, 0.1f), Vector3(2, 3, 1)},
                        {Vector3(0.1f, 0.1f, 0.0f), Vector3(8, 7, 1)}};
    profile.rotation = {{Vector3(1, 1, 0.5f), Vector3(2, 2, 2)}};

    Transform& climber = SceneObject::create("Climber").transform();
    auto& driver = SceneObject::create("Driver").addComponent<CameraDriver>();
    driver.climber = &climber;
    const char* names[] = {"Gameplay", "Overview", "Side"};
    for (int i = 0; i < 3; ++i) {
        auto& camera = SceneObject::create(names[i]).addComponent<VirtualCamera>();
        camera.follow = &climber;
        camera.lookAt = &climber;
        camera.body.damping = {0.2f, 0.2f, 0.5f};
        camera.noise.profile = &profile;
        camera.transform().setPosition({static_cast<float>(i) * 5.0f, 10, -10});
        driver.cameras[i] = &camera;
    }

    engine.runFrames(120); // warm-up: every kind of switch has happened once
    const int activationsBefore = activations;
    const std::size_t before = allocationCount();
    engine.runFrames(240);
    EXPECT_EQ(allocationCount() - before, 0u);
    // The driver switches three times in 60 frames, at phases 0, 20 and 22, so 240 frames give 4 *
    // 3 = 12. This also proves that cameras were changing while allocations were counted.
    EXPECT_EQ(activations - activationsBefore, 12);
}

} // namespace
