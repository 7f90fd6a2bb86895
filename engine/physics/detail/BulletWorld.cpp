#include "engine/physics/detail/BulletWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace engine::physics::detail {

namespace {

class Waker : public btBroadphaseAabbCallback {
public:
    explicit Waker(const btCollisionObject* self) : self_(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object != self_) {
            btRigidBody* body = btRigidBody::upcast(object);
            if (body != nullptr && !body->isStaticOrKinematicObject() && !body->isActive()) {
                body->activate(true);
            }
        }
        return true;
    }

private:
    const btCollisionObject* self_;
};

} // namespace

BulletWorld::BulletWorld() {
    world_.setGravity({0.0f, -9.81f, 0.0f});
    // Static colliders are only moved by us, and we update their bounds when we do.
    world_.setForceUpdateAllAabbs(false);
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    // The solver stops iterating once an iteration changes the rows' velocities by no more than
    // about 1 cm/s (the threshold is on the square); settled piles get there early.
    world_.getSolverInfo().m_leastSquaresResidualThreshold = 1e-4f;
}

void BulletWorld::refreshProxy(btCollisionObject& object) {
    if (object.getBroadphaseHandle() != nullptr) {
        world_.refreshBroadphaseProxy(&object);
    }
}

void BulletWorld::wakeAround(const btCollisionObject& object) {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (proxy == nullptr) {
        return;
    }
    const btVector3 margin(0.05f, 0.05f, 0.05f);
    Waker waker(&object);
    broadphase_.aabbTest(proxy->m_aabbMin - margin, proxy->m_aabbMax + margin, waker);
}

} // namespace engine::physics::detail
