#pragma once

#include "engine/physics/detail/CollisionDispatcher.h"
#include "engine/physics/detail/CollisionFilter.h"
#include "engine/physics/detail/ConstraintSolver.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/LayerMatrix.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

namespace engine::physics::detail {

// The Bullet objects of one simulation, wired together, and the two broadphase chores every
// part of the world needs.
class BulletWorld {
public:
    BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    DynamicsWorld& world() { return world_; }
    const DynamicsWorld& world() const { return world_; }
    CollisionDispatcher& dispatcher() { return dispatcher_; }
    ConstraintSolver& solver() { return solver_; }
    LayerMatrix& layers() { return layers_; }
    const LayerMatrix& layers() const { return layers_; }

    // Makes the broadphase filter the object's pairs again (layers, shape, collision flags).
    void refreshProxy(btCollisionObject& object);
    // Wakes the sleeping dynamic bodies whose bounds come near the object's.
    void wakeAround(const btCollisionObject& object);

private:
    LayerMatrix layers_;
    CollisionFilter filter_{layers_};
    btDefaultCollisionConfiguration configuration_;
    CollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    ConstraintSolver solver_;
    DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
};

} // namespace engine::physics::detail
