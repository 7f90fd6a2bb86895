/*
 * Runs one physics step and keeps Transforms and Bullet in agreement around it. flush() carries
 * Transform, layer and scale changes into Bullet, the simulation runs, writeBack() copies the
 * results out, and the contacts found are handed to the tracker, which dispatches them. Between
 * steps drawFrame() shows interpolating bodies partway between their last two simulated poses.
 * What ties this together is the version number of each Transform: a version that differs from the
 * stored syncedVersion means that code moved the object, so each pass that writes Transforms must
 * record the new versions when it is done.
 */
#include "engine/physics/detail/WorldStepper.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyRegistry.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/ColliderRegistry.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/time/Time.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>
#include <cmath>

namespace engine::physics::detail {

namespace {

// Solid colliders start touching closer than kContactOffset and stop beyond kContactBreak;
// triggers start overlapping at 0 and stop beyond kContactOffset.
constexpr float kContactOffset = 0.01f;
constexpr float kContactBreak = 0.03f;
constexpr float kPoseTolerance = 1e-5f;
constexpr float kScaleTolerance = 1e-6f;

// A quaternion and its negative are the same rotation, hence the absolute value of the dot
// product, which is 1 for equal rotations. It equals the cosine of half the angle between them, so
// 1e-5 lets through about half a degree.
bool samePose(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > kPoseTolerance * kPoseTolerance) {
        return false;
    }
    return std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) <= kPoseTolerance;
}

// Compares exactly, without a tolerance, so the shortcut in simulatedPose() is taken just when the
// multiplication would change nothing.
bool isIdentity(const btTransform& t) {
    const btMatrix3x3& b = t.getBasis();
    return t.getOrigin().isZero() && b[0] == btVector3(1.0f, 0.0f, 0.0f) &&
           b[1] == btVector3(0.0f, 1.0f, 0.0f) && b[2] == btVector3(0.0f, 0.0f, 1.0f);
}

bool sameScale(const math::Vector3& a, const math::Vector3& b) {
    return std::fabs(a.x - b.x) <= kScaleTolerance && std::fabs(a.y - b.y) <= kScaleTolerance &&
           std::fabs(a.z - b.z) <= kScaleTolerance;
}

// The pose of the body's scene object as simulated.
btTransform simulatedPose(const BodyRecord& body) {
    // Bullet's pose is the object's pose times the offset, so the inverse offset undoes it: with
    // an unrotated offset of (0, 1, 0), a body at (0, 5, 0) puts its object at (0, 4, 0).
    const btTransform& centre = body.rigidBody->getWorldTransform();
    // Most bodies are one collider centred on their object: nothing to undo.
    return isIdentity(body.offsetInverse) ? centre : centre * body.offsetInverse;
}

// Versions last: a parent's write moves its children's transforms too.
void syncVersions(const std::vector<BodyRecord*>& written) {
    // Marks the stepper's own writes as seen. Without this the next flush() would take them for
    // moves made by code and place the bodies again.
    for (BodyRecord* body : written) {
        body->syncedVersion = body->owner->transform().version();
        for (ColliderRecord* member : body->members) {
            member->syncedVersion = member->owner->transform().version();
        }
    }
}

} // namespace

WorldStepper::WorldStepper(BulletWorld& bullet, BodyRegistry& bodies, ColliderRegistry& colliders,
                           ContactTracker& contacts)
    : bullet_(bullet), bodies_(bodies), colliders_(colliders), contacts_(contacts) {
    written_.reserve(64);
}

void WorldStepper::step(float fixedStep) {
    if (stepping_) {
        log::Log::error("PhysicsWorld::step was called from inside a physics callback; ignored");
        return;
    }
    if (!(fixedStep > 0.0f)) {
        return;
    }
    // Clears the flag on every way out, exceptions included. It is set up after the nested-call
    // check, so an ignored inner call does not clear the flag of the step still running.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{stepping_};
    stepping_ = true;

    // The step starts from the simulated poses, for everything that follows a body's Transform.
    if (anyDrawn_) {
        // A fraction of 1 blends nothing, so this puts drawn bodies back on their simulated poses.
        // It has to precede flush(), which reads the Transforms.
        showPoses(1.0f);
    }
    flush();
    drawing_ = drawsPoses();
    if (drawing_) {
        rememberStartPoses();
    }
    // Contacts are collected after the solver has changed the velocities, so the speeds bodies
    // came in with are saved here for the touching pairs.
    for (const auto& body : bodies_.list()) {
        body->velocityBeforeStep = body->rigidBody->getLinearVelocity();
    }
    // No substeps: the engine already runs fixed steps.
    bullet_.world().stepSimulation(fixedStep, 0, fixedStep);
    writeBack();
    if (drawing_) {
        showPoses(time::Time::fixedStepFraction());
    }
    // Contacts come last, with Transforms written and stepping_ still set, so a callback that
    // calls step() gets the error above.
    collectContacts();
    contacts_.update();
    contacts_.dispatch();
}

void WorldStepper::flush() {
    if (layersDirty_) {
        layersDirty_ = false;
        for (const auto& body : bodies_.list()) {
            bullet_.refreshProxy(*body->rigidBody);
            if (body->dynamicBody) {
                body->rigidBody->activate(true); // it may rest on something it now ignores
            }
        }
        for (const auto& collider : colliders_.list()) {
            if (collider->object) {
                bullet_.refreshProxy(*collider->object);
            }
        }
    }
    // Worked out once per flush, after the layer changes have woken bodies. It spares
    // syncStandalone() the search for bodies to wake when no dynamic body sleeps.
    anySleeping_ = std::any_of(bodies_.list().begin(), bodies_.list().end(), [](const auto& body) {
        return body->dynamicBody && !body->rigidBody->isActive();
    });
    for (const auto& body : bodies_.list()) {
        syncBody(*body);
    }
    for (const auto& collider : colliders_.list()) {
        if (collider->object) {
            syncStandalone(*collider);
        }
    }
    // The loops above just queue a collider whose parent changed. It is resolved here, once they
    // have finished walking the body, member and collider lists.
    colliders_.resolveQueued();
}

// Finds the cheapest update that covers what changed: nothing, a new place for the body, new child
// poses in its shape, or a full rebuild after a change of scale.
void WorldStepper::syncBody(BodyRecord& body) {
    Rigidbody& owner = *body.owner;
    core::Transform& transform = owner.transform();
    if (int layer = owner.sceneObject().layer(); layer != body.layer) {
        body.layer = layer;
        bullet_.refreshProxy(*body.rigidBody);
        if (body.dynamicBody) {
            body.rigidBody->activate(true);
        }
    }
    bool moved = transform.version() != body.syncedVersion;
    bool shapesMoved = false;
    bool rescaled = false;
    for (ColliderRecord* member : body.members) {
        core::Transform& memberTransform = member->owner->transform();
        if (memberTransform.version() == member->syncedVersion) {
            continue;
        }
        member->syncedVersion = memberTransform.version();
        if (memberTransform.parent() != member->parent) {
            colliders_.queueResolve(*member);
        }
        if (!sameScale(memberTransform.lossyScale(), member->scale)) {
            // No pose comparison is needed here: the rescale branch below works out the pose of
            // every member again.
            rescaled = true;
            continue;
        }
        btTransform local = colliders_.memberPose(body, *member);
        if (!samePose(local, member->local)) {
            member->local = local;
            shapesMoved = true;
        }
    }
    // Moving a body also changes the versions of colliders below it, but their poses relative to
    // it stay the same. That case leaves shapesMoved false and ends in place() alone.
    if (!moved && !shapesMoved && !rescaled) {
        return;
    }
    body.syncedVersion = transform.version();
    if (transform.parent() != body.parent) {
        body.parent = transform.parent();
        // The depth feeds the parents-first order, which writeBack() and showPoses() rely on, so
        // the order is marked stale along with it.
        body.depth = BodyRegistry::depthOf(transform);
        bodies_.markOrderDirty();
    }
    if (rescaled) {
        // Keeps the replaced shapes alive until rebuild() has run, since Bullet holds plain
        // pointers to shapes and does not own them.
        std::vector<std::unique_ptr<btCollisionShape>> previous;
        for (ColliderRecord* member : body.members) {
            if (!sameScale(member->owner->transform().lossyScale(), member->scale)) {
                previous.push_back(std::move(member->shape));
                colliders_.buildShape(*member);
            }
            member->local = colliders_.memberPose(body, *member);
        }
        bodies_.rebuild(body);
        return;
    }
    if (shapesMoved) {
        // With one member the body's frame is the shape's own, so a new offset is enough. With
        // more, the children sit in the compound relative to the body's frame: with an unrotated
        // offset of (0, 1, 0), a member at (0, 3, 0) becomes a child at (0, 2, 0). Child i must be
        // member i.
        if (body.members.size() == 1) {
            body.offset = body.members.front()->local;
            body.offsetInverse = body.offset.inverse();
        } else {
            for (std::size_t i = 0; i < body.members.size(); ++i) {
                body.compound->updateChildTransform(
                    static_cast<int>(i), body.offsetInverse * body.members[i]->local, false);
            }
            // The false passed above puts off the bounds, so they are computed once here rather
            // than once per child.
            body.compound->recalculateLocalAabb();
        }
    }
    bodies_.place(body, false);
}

void WorldStepper::syncStandalone(ColliderRecord& collider) {
    Collider& owner = *collider.owner;
    core::Transform& transform = owner.transform();
    if (int layer = owner.sceneObject().layer(); layer != collider.layer) {
        collider.layer = layer;
        bullet_.wakeAround(*collider.object);
        bullet_.refreshProxy(*collider.object);
    }
    if (transform.version() == collider.syncedVersion) {
        return;
    }
    collider.syncedVersion = transform.version();
    if (transform.parent() != collider.parent) {
        colliders_.queueResolve(collider);
    }
    btCollisionObject& object = *collider.object;
    bool solid = !collider.trigger;
    if (solid && anySleeping_) {
        bullet_.wakeAround(object); // bodies resting on the old place
    }
    if (!sameScale(transform.lossyScale(), collider.scale)) {
        // The old shape must outlive the switch: the collision object points at it until
        // setCollisionShape() below.
        std::unique_ptr<btCollisionShape> previous = std::move(collider.shape);
        colliders_.buildShape(collider);
        object.setCollisionShape(collider.shape.get());
        object.setWorldTransform(colliders_.standalonePose(collider));
        bullet_.refreshProxy(object);
    } else {
        object.setWorldTransform(colliders_.standalonePose(collider));
        bullet_.world().updateSingleAabb(&object);
    }
    // The second call is for sleeping bodies around the new place; the one before the move covered
    // the old place.
    if (solid && anySleeping_) {
        bullet_.wakeAround(object);
    }
}

void WorldStepper::writeBack() {
    // Writing a parent drags its children along, so each child must be written after it to end up
    // on its own simulated pose.
    bodies_.sortParentsFirst();
    written_.clear();
    anyMoving_ = false;
    for (const auto& body : bodies_.list()) {
        bool active = body->rigidBody->isActive();
        // A body that fell asleep during the step still moved in it.
        bool moved = body->dynamicBody && (active || body->wasActive);
        if (moved) {
            btTransform pose = simulatedPose(*body);
            body->owner->transform().setPositionAndRotation(fromBt(pose.getOrigin()),
                                                            fromBt(pose.getRotation()));
            written_.push_back(body.get());
        }
        // Kept for the next step, so that a body falling asleep is still written once more, with
        // its final pose.
        body->wasActive = active;
        // Only a drawn step's flags are read (a step by hand leaves nothing drawn).
        if (drawing_) {
            body->moving = moved && body->owner->interpolate();
            anyMoving_ = anyMoving_ || body->moving;
        }
    }
    syncVersions(written_);
}

bool WorldStepper::drawsPoses() {
    // Steps the engine runs in its frames are drawn; a step called by hand shows its result.
    return core::World::currentOrNull() != nullptr && time::Time::inPhysicsStep();
}

// Records where blending starts. It runs after flush() and before the simulation, so a body
// teleported by code blends from its new place and does not sweep across from the old one.
void WorldStepper::rememberStartPoses() {
    for (const auto& body : bodies_.list()) {
        if (body->dynamicBody && body->owner->interpolate()) {
            btTransform pose = simulatedPose(*body);
            body->drawnFromPosition = fromBt(pose.getOrigin());
            body->drawnFromRotation = fromBt(pose.getRotation());
        }
    }
}

void WorldStepper::drawFrame() {
    // anyDrawn_ counts even when nothing moves, since a body left on a blended pose may still need
    // a new one.
    if (stepping_ || (!anyDrawn_ && !anyMoving_)) {
        return;
    }
    float fraction = time::Time::fixedStepFraction();
    // The step has already shown its own fraction, so a frame with the same fraction has nothing
    // to redo.
    if (fraction != shownFraction_) {
        showPoses(fraction);
    }
}

void WorldStepper::showPoses(float fraction) {
    bodies_.sortParentsFirst();
    const auto& bodies = bodies_.list();
    // Taken for all bodies before the first write below. Later, a child carried along by its
    // parent's write would look as if code had moved it.
    for (const auto& body : bodies) {
        body->untouched = body->owner->transform().version() == body->syncedVersion;
    }
    written_.clear();
    bool anyDrawn = false;
    for (const auto& body : bodies) {
        if (!body->dynamicBody) {
            continue;
        }
        if (!body->untouched) {
            body->drawn = false; // set from code: the next flush teleports the body there
            continue;
        }
        core::Transform& transform = body->owner->transform();
        bool blend = fraction < 1.0f && body->moving && body->owner->interpolate();
        // A parent's write in this pass moved it along.
        bool carried = transform.version() != body->syncedVersion;
        // A body is rewritten if it blends now, if it was left on a blended pose and must return
        // to the simulated one, or if its parent's write carried it off.
        if (!blend && !body->drawn && !carried) {
            continue;
        }
        btTransform pose = simulatedPose(*body);
        math::Vector3 position = fromBt(pose.getOrigin());
        math::Quaternion rotation = fromBt(pose.getRotation());
        // The drawn pose runs from the start of the last step to its end: from x = 2 to x = 4 a
        // fraction of 0.25 shows 2.5.
        if (blend) {
            position = math::Vector3::lerpUnclamped(body->drawnFromPosition, position, fraction);
            rotation = math::Quaternion::slerp(body->drawnFromRotation, rotation, fraction);
        }
        transform.setPositionAndRotation(position, rotation);
        body->drawn = blend;
        anyDrawn = anyDrawn || blend;
        written_.push_back(body.get());
    }
    syncVersions(written_);
    anyDrawn_ = anyDrawn;
    shownFraction_ = fraction;
}

void WorldStepper::collectContacts() {
    std::vector<TouchingPair>& out = contacts_.candidates();
    CollisionDispatcher& dispatcher = bullet_.dispatcher();
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        if (points == 0) {
            continue;
        }
        const btCollisionObject* object0 = manifold->getBody0();
        const btCollisionObject* object1 = manifold->getBody1();
        const ObjectRecord* record0 = recordOf(object0);
        const ObjectRecord* record1 = recordOf(object1);
        // Manifolds of pairs that are no longer tested keep stale points: skip them.
        if (record0 == nullptr || record1 == nullptr ||
            !CollisionFilter::pairActive(*record0, *record1) ||
            !object0->checkCollideWith(object1) || !object1->checkCollideWith(object0)) {
            continue;
        }
        bool trigger = record0->trigger || record1->trigger;
        // Every point of a manifold belongs to the same pair of colliders.
        const btManifoldPoint& first = manifold->getContactPoint(0);
        // The point's index tells which child of a compound was touched, and so which collider of
        // the body.
        ColliderRecord* collider0 = colliders_.colliderAt(*record0, first.m_index0);
        ColliderRecord* collider1 = colliders_.colliderAt(*record1, first.m_index1);
        if (collider0 == nullptr || collider1 == nullptr) {
            continue;
        }
        // Distances are negative inside, so the minimum is the deepest point, or the closest one
        // if none penetrates.
        float nearest = first.getDistance();
        for (int p = 1; p < points; ++p) {
            nearest = std::min(nearest, manifold->getContactPoint(p).getDistance());
        }
        std::uint64_t id0 = collider0->owner->id().packed();
        std::uint64_t id1 = collider1->owner->id().packed();
        // A pair starts touching closer than it stops, so a resting pair does not flicker; the
        // tracker knows which pairs touched before.
        if (nearest > (trigger ? kContactOffset : kContactBreak)) {
            continue;
        }
        // The smaller id goes first, so a pair has the same key whichever way round Bullet stores
        // it. With ids 9 and 4 the key starts with 4, a is collider1, and swapped records that the
        // manifold's sides are reversed.
        bool swapped = id1 < id0;
        ColliderRecord* a = swapped ? collider1 : collider0;
        ColliderRecord* b = swapped ? collider0 : collider1;
        TouchingPair& pair = out.emplace_back();
        pair.key = PairKey{std::min(id0, id1), std::max(id0, id1), trigger};
        pair.manifold = manifold;
        // For solid colliders 0.005 is close, 0.02 is passed on but not close, and 0.035 was
        // dropped above. For triggers the limits are 0 and 0.01.
        pair.close = nearest <= (trigger ? 0.0f : kContactOffset);
        pair.swapped = swapped;
        // A static collider has no body, so its side keeps the pair's default body id and
        // velocity.
        if (a->body != nullptr) {
            pair.bodyA = a->body->owner->id();
            pair.velocityA = a->body->velocityBeforeStep;
        }
        if (b->body != nullptr) {
            pair.bodyB = b->body->owner->id();
            pair.velocityB = b->body->velocityBeforeStep;
        }
    }
}

} // namespace engine::physics::detail
