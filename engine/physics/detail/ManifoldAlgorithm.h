#pragma once

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <new>
#include <type_traits>

class btPersistentManifold;

namespace engine::physics::detail {

// Base of our collision algorithms: each writes its pair's points into one persistent manifold,
// the one Bullet hands it or, when the pair needs contacts, its own. Continuous collision runs
// through the world's swept-sphere pass, so there is no time of impact here.
class ManifoldAlgorithm : public btActivatingCollisionAlgorithm {
public:
    ~ManifoldAlgorithm() override;
    ManifoldAlgorithm(const ManifoldAlgorithm&) = delete;
    ManifoldAlgorithm& operator=(const ManifoldAlgorithm&) = delete;

    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1,
                                   const btDispatcherInfo& info, btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

protected:
    // A manifold of its own is made for (`first`, `second`), the order its points are kept in.
    ManifoldAlgorithm(btPersistentManifold* sharedManifold,
                      const btCollisionAlgorithmConstructionInfo& info,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                      const btCollisionObject* first, const btCollisionObject* second);

    btPersistentManifold* manifold() const { return manifold_; }
    bool ownsManifold() const { return ownManifold_; }
    // New points are made only up to the distance at which solid pairs begin touching (the
    // world's contact offset), or the manifold's breaking distance when that is smaller; the
    // manifold keeps them up to its breaking distance. A point further out would already slow a
    // falling body in a step that does not yet begin its contact, so the begin would report the
    // slowed velocity instead of the one it hit with.
    btScalar newPointDistance() const;

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};

// Bullet's create function for one of our algorithms, made in the dispatcher's pool. An
// algorithm whose constructor takes a `swapped` flag hears the registration's `m_swapped` (the
// pair comes in the other order).
template <class Algorithm>
struct AlgorithmCreateFunc : public btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
        if constexpr (std::is_constructible_v<Algorithm, btPersistentManifold*,
                                              const btCollisionAlgorithmConstructionInfo&,
                                              const btCollisionObjectWrapper*,
                                              const btCollisionObjectWrapper*, bool>) {
            return new (memory) Algorithm(info.m_manifold, info, body0, body1, m_swapped);
        } else {
            return new (memory) Algorithm(info.m_manifold, info, body0, body1);
        }
    }
};

} // namespace engine::physics::detail
