#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace engine::physics::detail {

// Capsule against capsule for Bullet's dispatcher, in place of the general convex algorithm
// (whose capsule shortcut this matches): one point between the nearest points of the two
// segments, written into the pair's persistent manifold, which keeps up to four over the steps.
class CapsuleCapsuleAlgorithm : public btActivatingCollisionAlgorithm {
public:
    CapsuleCapsuleAlgorithm(btPersistentManifold* sharedManifold,
                            const btCollisionAlgorithmConstructionInfo& info,
                            const btCollisionObjectWrapper* body0,
                            const btCollisionObjectWrapper* body1);
    ~CapsuleCapsuleAlgorithm() override;
    CapsuleCapsuleAlgorithm(const CapsuleCapsuleAlgorithm&) = delete;
    CapsuleCapsuleAlgorithm& operator=(const CapsuleCapsuleAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* body0,
                          const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                          btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm*
        CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                 const btCollisionObjectWrapper* body0,
                                 const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};

} // namespace engine::physics::detail
