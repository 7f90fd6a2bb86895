#pragma once

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

class btManifoldResult;
class btPersistentManifold;
struct btCollisionObjectWrapper;

namespace engine::physics::detail {

// Writes one step's contact points of a pair into its persistent manifold in one pass, for
// algorithms that find all of a pair's points at once: each new point takes over the nearest
// cached point (keeping its impulses for warm starting and its lifetime), the rest are added,
// and cached points not found again are refreshed and dropped by the manifold's usual rules
// (beyond the breaking distance along the normal or drifted that far sideways). Bullet's
// per-point path does the same work point by point, and refreshes the points it just wrote.
//
// Points are given as Bullet's algorithms report them: on the manifold's second body, with the
// normal pointing from it towards the first and the gap along it (negative inside).
class ManifoldWriter {
public:
    struct NewPoint {
        btVector3 normalOnB;
        btVector3 onB;
        btScalar depth;
    };
    static constexpr int kMaxPoints = 4;

    // `ownManifold`: the algorithm made the manifold (a compound's child algorithms share the
    // compound's, which the compound refreshes).
    ManifoldWriter(btPersistentManifold& manifold, bool ownManifold,
                   const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                   btManifoldResult& result);

    // Whether the points can be written directly: the algorithm owns the manifold, both sides
    // are whole collision objects (not children of a compound, whose points carry child
    // indices) and nothing hooks into Bullet's per-point path. Otherwise write() hands the
    // points to the result one by one and refreshes as Bullet's algorithms do.
    bool direct() const { return direct_; }

    // At most kMaxPoints points, each within the manifold's breaking distance.
    void write(const NewPoint* points, int count);

private:
    // The pair's friction and restitution, worked out once for all its points.
    struct Combined {
        btScalar friction;
        btScalar restitution;
        btScalar rollingFriction;
        btScalar spinningFriction;
        void applyTo(btManifoldPoint& point) const {
            point.m_combinedFriction = friction;
            point.m_combinedRestitution = restitution;
            point.m_combinedRollingFriction = rollingFriction;
            point.m_combinedSpinningFriction = spinningFriction;
        }
    };

    void writeDirect(const NewPoint* points, int count);
    static void update(btManifoldPoint& point, const NewPoint& in, const btVector3& onA,
                       const btVector3& localA, const btTransform& poseB, const Combined& combined);
    // Refreshes the points not written this step and counts one more step for every point.
    void refresh(const bool* written);

    btPersistentManifold& manifold_;
    btManifoldResult& result_;
    bool ownManifold_ = false;
    bool direct_ = false;
};

} // namespace engine::physics::detail
