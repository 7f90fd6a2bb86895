#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/physics/detail/ShapeDesc.h"

namespace engine::physics {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderRecord;
class ColliderRegistry;
} // namespace detail

// Base of the collision shapes. A collider belongs to the nearest Rigidbody on its own object
// or above it; with none above it, it is static. Sizes are in the object's local units and
// follow the Transform's lossy scale.
//
// Enabling or disabling the component (or activating its object) adds it to or removes it from
// the simulation at once. A trigger does not push anything: it reports overlaps with solid
// colliders (not with other triggers). Moving a static collider or trigger through its
// Transform is seen by the next step.
class Collider : public core::Component {
public:
    CLIMB_REFLECTED(Collider);

    ~Collider() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // Offset of the shape from the object's origin, in local units.
    const math::Vector3& center() const { return center_; }
    void setCenter(const math::Vector3& center);

    // The body this collider belongs to in the simulation; null when static or outside it.
    Rigidbody* attachedRigidbody() const;
    bool isInSimulation() const { return record_ != nullptr; }

protected:
    Collider() = default;

    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

    // The shape to build, with the center filled in by the caller.
    virtual detail::ShapeDesc shape() const = 0;
    // Subclasses call this after changing a shape parameter; the simulation rebuilds at once.
    void shapeChanged();

private:
    friend class detail::ColliderRegistry;

    detail::ShapeDesc desc() const;

    math::Vector3 center_;
    bool trigger_ = false;

    PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
};

} // namespace engine::physics
