/*
 * Keeps one record per registered joint and turns it into a Bullet hinge or cone-twist constraint
 * once the bodies it needs are in the simulation. A joint that cannot connect yet stays in the
 * list without a constraint, and connectPending tries it again. The first connection fixes the
 * joint frame relative to each scene object, and later connections reuse those frames until
 * frameChanged discards them. A connected record is also listed by raw pointer in its bodies'
 * `joints`, so disconnect has to run before a record is dropped on its own.
 */
#include "engine/physics/detail/JointRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/BodyRegistry.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <algorithm>
#include <numbers>

namespace engine::physics::detail {

namespace {

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// A frame whose first basis column is `first` and second lies in the plane of `first` and
// `second`.
btMatrix3x3 basisFrom(btVector3 first, btVector3 second) {
    // A zero axis cannot be normalized, so the x axis stands in for it.
    if (first.length2() < 1e-12f) {
        first = {1.0f, 0.0f, 0.0f};
    }
    first.normalize();
    // Removes the part of `second` along `first`: (0, 2, 0) and (1, 1, 0) give first (0, 1, 0), y
    // (1, 0, 0) and z (0, 0, -1).
    btVector3 y = second - first * first.dot(second);
    // Almost nothing is left when the two are parallel or `second` is zero; any perpendicular
    // direction then serves.
    if (y.length2() < 1e-8f) {
        btVector3 unused;
        btPlaneSpace1(first, y, unused);
    }
    y.normalize();
    btVector3 z = first.cross(y);
    return {first.x(), y.x(), z.x(), first.y(), y.y(), z.y(), first.z(), y.z(), z.z()};
}

} // namespace

JointRegistry::JointRegistry(PhysicsWorld& owner, BulletWorld& bullet)
    : owner_(owner), bullet_(bullet) {
    joints_.reserve(32);
}

void JointRegistry::add(Joint& owner) {
    if (owner.record_ != nullptr) {
        return;
    }
    // Held by pointer so that its address, which the component and the bodies keep, survives
    // growth of `joints_`.
    auto record = std::make_unique<JointRecord>();
    record->owner = &owner;
    owner.record_ = record.get();
    owner.world_ = &owner_;
    JointRecord& joint = *record;
    joints_.push_back(std::move(record));
    connect(joint);
}

void JointRegistry::remove(Joint& owner) {
    JointRecord* joint = owner.record_;
    if (joint == nullptr) {
        return;
    }
    // Takes the constraint out of Bullet and the record out of its bodies' lists while the record
    // still exists.
    disconnect(*joint);
    owner.record_ = nullptr;
    owner.world_ = nullptr;
    std::erase_if(joints_, [&](const auto& record) { return record.get() == joint; });
}

// The constraints stay allocated until clear(), so Bullet has let go of each one before it is
// destroyed.
void JointRegistry::release() {
    for (auto& joint : joints_) {
        if (joint->constraint) {
            bullet_.world().removeConstraint(joint->constraint.get());
        }
        joint->owner->record_ = nullptr;
        joint->owner->world_ = nullptr;
    }
}

void JointRegistry::clear() {
    joints_.clear();
}

void JointRegistry::connectPending() {
    for (auto& joint : joints_) {
        if (!joint->constraint) {
            connect(*joint);
        }
    }
}

// Leaves the joint pending whenever something it needs is absent. Since pending joints are
// retried, `warned` limits the log to one message per record.
void JointRegistry::connect(JointRecord& joint) {
    if (joint.constraint) {
        return;
    }
    Joint& owner = *joint.owner;
    auto* own = owner.sceneObject().getComponent<Rigidbody>();
    if (own == nullptr) {
        if (!joint.warned) {
            joint.warned = true;
            log::Log::warning("the joint on '" + owner.sceneObject().name() +
                              "' needs a Rigidbody on the same object");
        }
        return;
    }
    BodyRecord* a = own->record_;
    if (a == nullptr) {
        return;
    }
    BodyRecord* b = nullptr;
    Rigidbody* other = nullptr;
    // With no connected body set, `b` stays null and the joint holds to the world.
    if (!owner.connectedBody_.id().isNone()) {
        other = owner.connectedBody_.get();
        if (other == nullptr || other->record_ == nullptr) {
            return; // destroyed (never replaced by the world) or not in the simulation yet
        }
        if (other == own) {
            if (!joint.warned) {
                joint.warned = true;
                log::Log::warning("the joint on '" + owner.sceneObject().name() +
                                  "' is connected to its own body");
            }
            return;
        }
        b = other->record_;
    }
    JointDesc desc = owner.desc();
    if (!joint.framesKnown) {
        const core::Transform& t = owner.transform();
        btVector3 origin = toBt(t.transformPoint(owner.anchor_));
        btVector3 mainAxis = toBt(t.transformDirection(owner.axis_));
        btVector3 secondAxis = toBt(t.transformDirection(desc.swingAxis));
        btMatrix3x3 basis = basisFrom(mainAxis, secondAxis);
        // The columns shift cyclically (0, 1, 2 become 2, 0, 1), which keeps the basis
        // right-handed.
        if (desc.kind == JointDesc::Kind::Hinge) {
            // Bullet hinges turn about the frame's z axis: rotate the columns.
            btVector3 x = basis.getColumn(1);
            btVector3 y = basis.getColumn(2);
            btVector3 z = basis.getColumn(0);
            basis.setValue(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        }
        btTransform frame(basis, origin);
        // The same world frame seen from each side: with an unrotated object at x = 2 and the
        // anchor at world x = 3, its own frame sits at x = 1.
        joint.frameA = BodyRegistry::objectPose(own->transform()).inverse() * frame;
        joint.frameB = b ? BodyRegistry::objectPose(other->transform()).inverse() * frame : frame;
        joint.framesKnown = true;
    }
    // Bullet wants frames relative to the rigid body, so the body's offset is applied anew at each
    // connection and the stored frames stay relative to the object.
    btTransform frameA = a->offsetInverse * joint.frameA;
    btTransform frameB = b ? b->offsetInverse * joint.frameB : joint.frameB;
    btRigidBody& bodyB = b ? *b->rigidBody : btTypedConstraint::getFixedBody();
    if (desc.kind == JointDesc::Kind::Hinge) {
        joint.constraint =
            std::make_unique<btHingeConstraint>(*a->rigidBody, bodyB, frameA, frameB, false);
    } else {
        joint.constraint =
            std::make_unique<btConeTwistConstraint>(*a->rigidBody, bodyB, frameA, frameB);
    }
    applyLimits(joint);
    // Bullet's flag has the opposite sense, true disabling collision between the linked bodies,
    // and it is read only on insertion.
    bullet_.world().addConstraint(joint.constraint.get(), !owner.enableCollision_);
    joint.bodyA = a;
    joint.bodyB = b;
    a->joints.push_back(&joint);
    // A sleeping body would not respond to the new constraint.
    a->rigidBody->activate(true);
    if (b != nullptr) {
        b->joints.push_back(&joint);
        b->rigidBody->activate(true);
    }
}

// Needs both body records still alive. `framesKnown` is left set, so a later connect restores the
// same relative pose.
void JointRegistry::disconnect(JointRecord& joint) {
    if (!joint.constraint) {
        return;
    }
    bullet_.world().removeConstraint(joint.constraint.get());
    for (BodyRecord* body : {joint.bodyA, joint.bodyB}) {
        if (body != nullptr) {
            std::erase(body->joints, &joint);
            body->rigidBody->activate(true);
        }
    }
    joint.constraint.reset();
    joint.bodyA = nullptr;
    joint.bodyB = nullptr;
}

// Requires an existing constraint whose type matches the kind desc() reports, because the casts
// are unchecked.
void JointRegistry::applyLimits(JointRecord& joint) {
    JointDesc desc = joint.owner->desc();
    if (desc.kind == JointDesc::Kind::Hinge) {
        auto& hinge = static_cast<btHingeConstraint&>(*joint.constraint);
        // Limits of -30 and 45 degrees become about -0.52 and 0.79 radians; a minimum above the
        // maximum leaves the hinge free.
        if (desc.useLimits && desc.minAngle <= desc.maxAngle) {
            hinge.setLimit(radians(desc.minAngle), radians(desc.maxAngle));
        } else {
            hinge.setLimit(1.0f, -1.0f); // lower above upper: free
        }
    } else {
        auto& cone = static_cast<btConeTwistConstraint&>(*joint.constraint);
        // Bullet's first swing span is about the frame's z axis, the second about y.
        cone.setLimit(radians(desc.swing2Limit), radians(desc.swing1Limit),
                      radians(desc.twistLimit));
    }
}

// A pending joint needs nothing here, as connect reads the limits afresh.
void JointRegistry::limitsChanged(Joint& owner) {
    JointRecord* joint = owner.record_;
    if (joint != nullptr && joint->constraint) {
        applyLimits(*joint);
        for (BodyRecord* body : {joint->bodyA, joint->bodyB}) {
            if (body != nullptr) {
                body->rigidBody->activate(true);
            }
        }
    }
}

void JointRegistry::frameChanged(Joint& owner) {
    if (JointRecord* joint = owner.record_) {
        disconnect(*joint);
        // Makes connect derive the frames again from the objects' present poses, which become the
        // joint's new rest pose.
        joint->framesKnown = false;
        connect(*joint);
    }
}

int JointRegistry::connectedCount() const {
    return static_cast<int>(std::count_if(joints_.begin(), joints_.end(), [](const auto& joint) {
        return joint->constraint != nullptr;
    }));
}

} // namespace engine::physics::detail
