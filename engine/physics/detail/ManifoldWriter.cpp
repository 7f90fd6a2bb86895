#include "engine/physics/detail/ManifoldWriter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <typeinfo>

namespace engine::physics::detail {

namespace {

// Objects with these flags need Bullet's per-point path: its contact-added hook, per-object
// contact stiffness, or friction anchors (which decide per point whether to move it).
constexpr int kPerPointFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                               btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING |
                               btCollisionObject::CF_HAS_FRICTION_ANCHOR;

bool wholeObject(const btCollisionObjectWrapper* wrapper) {
    const btCollisionObject* object = wrapper->getCollisionObject();
    return wrapper->getCollisionShape() == object->getCollisionShape() &&
           (object->getCollisionFlags() & kPerPointFlags) == 0;
}

} // namespace

ManifoldWriter::ManifoldWriter(btPersistentManifold& manifold, bool ownManifold,
                               const btCollisionObjectWrapper* body0,
                               const btCollisionObjectWrapper* body1, btManifoldResult& result)
    : manifold_(manifold), body0_(body0), body1_(body1), result_(result),
      ownManifold_(ownManifold) {}

bool ManifoldWriter::direct() const {
    // A result of another kind (a query's) may do its own thing with every point.
    return ownManifold_ && wholeObject(body0_) && wholeObject(body1_) &&
           typeid(result_) == typeid(btManifoldResult);
}

void ManifoldWriter::write(const NewPoint* points, int count) {
    // Most pairs handed over only have overlapping bounds: nothing to write or refresh.
    if (count == 0 && manifold_.getNumContacts() == 0) {
        return;
    }
    if (direct()) {
        writeDirect(points, count);
        return;
    }
    for (int i = 0; i < count; ++i) {
        result_.addContactPoint(points[i].normalOnB, points[i].onB, points[i].depth);
    }
    if (ownManifold_) {
        result_.refreshContactPoints();
    }
}

void ManifoldWriter::writeDirect(const NewPoint* points, int count) {
    const btCollisionObject* a = manifold_.getBody0();
    const btCollisionObject* b = manifold_.getBody1();
    const btTransform& poseA = a->getWorldTransform();
    const btScalar breaking = manifold_.getContactBreakingThreshold();
    const bool wasEmpty = manifold_.getNumContacts() == 0;
    Combined combined{};
    if (count > 0) {
        combined = {gCalculateCombinedFrictionCallback(a, b),
                    gCalculateCombinedRestitutionCallback(a, b),
                    gCalculateCombinedRollingFrictionCallback(a, b),
                    gCalculateCombinedSpinningFrictionCallback(a, b)};
    }

    bool written[MANIFOLD_CACHE_SIZE] = {};
    for (int n = 0; n < count && n < kMaxPoints; ++n) {
        const NewPoint& in = points[n];
        if (in.depth > breaking) {
            continue;
        }
        btVector3 onA = in.onB + in.normalOnB * in.depth;
        btVector3 localA = poseA.invXform(onA);

        // The nearest cached point (in A's frame) within the breaking distance that no other
        // new point took this step.
        int nearest = -1;
        btScalar nearest2 = breaking * breaking;
        for (int i = 0; i < manifold_.getNumContacts(); ++i) {
            if (written[i]) {
                continue;
            }
            btScalar d2 = (manifold_.getContactPoint(i).m_localPointA - localA).length2();
            if (d2 < nearest2) {
                nearest2 = d2;
                nearest = i;
            }
        }
        if (nearest < 0) {
            btManifoldPoint fresh(localA, in.localB, in.normalOnB, in.depth);
            fresh.m_positionWorldOnA = onA;
            fresh.m_positionWorldOnB = in.onB;
            combined.applyTo(fresh);
            // Friction directions are the solvers': ours and Bullet's work them out for every
            // point they solve (with our points' flags clear, Bullet's caching included).
            fresh.m_lateralFrictionDir1.setZero();
            fresh.m_lateralFrictionDir2.setZero();
            // A full cache gives up the point that adds least to the covered area.
            nearest = manifold_.addManifoldPoint(fresh);
        } else {
            update(manifold_.getContactPoint(nearest), in, onA, localA, combined);
        }
        written[nearest] = true;
    }
    if (gContactStartedCallback != nullptr && wasEmpty && manifold_.getNumContacts() > 0) {
        gContactStartedCallback(&manifold_);
    }
    refresh(written);
}

void ManifoldWriter::update(btManifoldPoint& point, const NewPoint& in, const btVector3& onA,
                            const btVector3& localA, const Combined& combined) {
    // The point found again: new geometry, while the solver's impulses (its warm start), the
    // lifetime and any user data stay, as when Bullet replaces a cached point.
    point.m_localPointA = localA;
    point.m_localPointB = in.localB;
    point.m_positionWorldOnA = onA;
    point.m_positionWorldOnB = in.onB;
    point.m_normalWorldOnB = in.normalOnB;
    point.m_distance1 = in.depth;
    combined.applyTo(point);
    point.m_contactPointFlags = 0;
    point.m_contactMotion1 = 0;
    point.m_contactMotion2 = 0;
    point.m_contactCFM = 0;
    point.m_contactERP = 0;
    point.m_frictionCFM = 0;
}

void ManifoldWriter::refresh(const bool* written) {
    const btCollisionObject* a = manifold_.getBody0();
    const btCollisionObject* b = manifold_.getBody1();
    const btTransform& poseA = a->getWorldTransform();
    const btTransform& poseB = b->getWorldTransform();
    const btScalar breaking = manifold_.getContactBreakingThreshold();
    // Downwards, so that a removal (which moves the last point into the gap) skips nothing.
    for (int i = manifold_.getNumContacts() - 1; i >= 0; --i) {
        btManifoldPoint& point = manifold_.getContactPoint(i);
        ++point.m_lifeTime;
        if (!written[i]) {
            // Where the bodies have carried an old point since it was found.
            point.m_positionWorldOnA = poseA(point.m_localPointA);
            point.m_positionWorldOnB = poseB(point.m_localPointB);
            point.m_distance1 =
                (point.m_positionWorldOnA - point.m_positionWorldOnB).dot(point.m_normalWorldOnB);
            btVector3 sideways =
                point.m_positionWorldOnB -
                (point.m_positionWorldOnA - point.m_normalWorldOnB * point.m_distance1);
            if (point.m_distance1 > breaking || sideways.length2() > breaking * breaking) {
                manifold_.removeContactPoint(i);
                continue;
            }
        }
        if (gContactProcessedCallback != nullptr) {
            gContactProcessedCallback(point, const_cast<btCollisionObject*>(a),
                                      const_cast<btCollisionObject*>(b));
        }
    }
}

} // namespace engine::physics::detail
