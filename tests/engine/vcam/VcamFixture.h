/*
 * Builds the scene that the virtual camera tests share, with the real camera and the brain on one
 * object. The brain moves that object as frames run, so a test sets up cameras and targets, runs
 * frames and then reads the shown pose from the brain's transform.
 */
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/engine/math/MathTestPrinters.h"
#include "tests/engine/support/EngineFixture.h"

#include <string>

namespace engine::testing {

// An engine at 0.1 s frames with a real camera carrying a brain, and helpers for virtual
// cameras placed by hand.
class VcamFixture : public EngineFixture {
protected:
    VcamFixture() {
        core::SceneObject& object = core::SceneObject::create("Main Camera");
        camera_ = &object.addComponent<render::Camera>();
        brain_ = &object.addComponent<vcam::CameraBrain>();
    }
    // Puts the time scale back even when a failed assertion ends a test early, so a slowed or
    // paused clock is not left behind.
    ~VcamFixture() override { time::Time::setTimeScale(1.0f); }

    vcam::CameraBrain& brain() { return *brain_; }
    render::Camera& camera() { return *camera_; }
    math::Vector3 shownPosition() const { return brain_->transform().position(); }
    math::Quaternion shownRotation() const { return brain_->transform().rotation(); }

    vcam::VirtualCamera& makeCamera(const std::string& name, int priority,
                                    const math::Vector3& position = {},
                                    const math::Quaternion& rotation = math::Quaternion::identity) {
        core::SceneObject& object = core::SceneObject::create(name);
        // The pose comes first, so the virtual camera is added to an object already in place.
        object.transform().setPositionAndRotation(position, rotation);
        auto& camera = object.addComponent<vcam::VirtualCamera>();
        camera.priority = priority;
        return camera;
    }

    core::Transform& makeTarget(const std::string& name, const math::Vector3& position) {
        core::Transform& target = core::SceneObject::create(name).transform();
        target.setPosition(position);
        return target;
    }

private:
    // Both components belong to the scene object; these pointers only refer to them.
    render::Camera* camera_ = nullptr;
    vcam::CameraBrain* brain_ = nullptr;
};

} // namespace engine::testing
