#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace engine::physics::detail {

// Box against box for Bullet's dispatcher, in place of Bullet's box detector: the separating
// axis test and face clipping of BoxBoxContact, written into the pair's persistent manifold.
// Each pair keeps the axis that last separated it to try first.
class BoxBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    BoxBoxAlgorithm(btPersistentManifold* sharedManifold,
                    const btCollisionAlgorithmConstructionInfo& info,
                    const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~BoxBoxAlgorithm() override;
    BoxBoxAlgorithm(const BoxBoxAlgorithm&) = delete;
    BoxBoxAlgorithm& operator=(const BoxBoxAlgorithm&) = delete;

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
    int separatingAxis_ = 0;
};

} // namespace engine::physics::detail
