#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/object/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/JointDesc.h"

namespace engine::physics {

class PhysicsWorld;
namespace detail {
struct JointRecord;
class JointRegistry;
} // namespace detail

// Base of the joints. A joint sits on an object with a Rigidbody and ties that body to
// `connectedBody` (or to a fixed point in the world when none was ever set).
//
// The joint connects once both bodies are in the simulation, keeping the relative pose they
// have at that moment (the anchor is where the frames meet). It disconnects when either body
// leaves the simulation or is destroyed, or the joint is disabled, and reconnects with the same
// relative pose when all are back. A connected body that was destroyed is never replaced by the
// world.
class Joint : public core::Component {
public:
    CLIMB_REFLECTED(Joint);

    ~Joint() override;

    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    // Forgets the stored relative pose: the joint reconnects from the current poses.
    void setConnectedBody(Rigidbody* body);

    // Where the joint sits, in this object's local coordinates.
    const math::Vector3& anchor() const { return anchor_; }
    void setAnchor(const math::Vector3& anchor);
    // The joint's main axis in this object's local coordinates (hinge axis, twist axis).
    const math::Vector3& axis() const { return axis_; }
    void setAxis(const math::Vector3& axis);

    // Whether the two bodies still collide with each other (off by default).
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool enable);

    bool isConnected() const;

protected:
    Joint() = default;

    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

    virtual detail::JointDesc desc() const = 0;
    // Subclasses call this after changing a limit; a connected joint applies it at once.
    void limitsChanged();
    // Anchor, axes or bodies changed: a connected joint rebuilds from the current poses.
    void frameChanged();

    math::Vector3 anchor_;
    math::Vector3 axis_{1.0f, 0.0f, 0.0f};

private:
    friend class detail::JointRegistry;

    object::Ref<Rigidbody> connectedBody_;
    bool enableCollision_ = false;

    PhysicsWorld* world_ = nullptr;
    detail::JointRecord* record_ = nullptr;
};

} // namespace engine::physics
