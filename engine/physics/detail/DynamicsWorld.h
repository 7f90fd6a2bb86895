#pragma once

#include "engine/physics/detail/Islands.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <array>
#include <vector>

class btRigidBody;

namespace engine::physics::detail {

// Bullet's discrete world with its per-body passes trimmed to what our bodies need:
// - a body is integrated once per step; its pose is predicted ahead of the collision pass
//   (and its bounds swept over that motion) only when it uses continuous collision, the one
//   thing that prediction serves;
// - predictive contacts are made only for bodies with continuous collision;
// - bounds of boxes, capsules and spheres are computed directly, and the broadphase is only
//   told about a body once it leaves the fattened bounds the broadphase keeps for it;
// - damping factors are computed once per damping value and step length;
// - islands are built without Bullet's sorting (Islands).
// Everything else (collision, solver, sleeping rules) is Bullet's.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration);

    void updateAabbs() override;
    // Brings the broadphase bounds of `object` up to date with its pose now (after a move
    // outside the step), so that queries before the next step find it where it is.
    void refreshBounds(btCollisionObject& object);
    void solveConstraints(btContactSolverInfo& solverInfo) override;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;
    void calculateSimulationIslands() override;
    void integrateTransforms(btScalar timeStep) override;

private:
    struct DampingFactor {
        btScalar damping = -1.0f;
        btScalar step = 0.0f;
        btScalar factor = 1.0f;
    };

    bool continuous(const btRigidBody& body) const;
    static void moveTo(btRigidBody& body, const btTransform& pose);
    void damp(btRigidBody& body, btScalar timeStep);
    btScalar dampingFactor(btScalar damping, btScalar timeStep);
    static void bodyBounds(const btCollisionObject& object, btVector3& low, btVector3& high);
    void moveProxy(btCollisionObject& object, const btVector3& low, const btVector3& high);

    btDbvtBroadphase& broadphase_;
    Islands islands_;
    // Active dynamic bodies with continuous collision, gathered by predictUnconstraintMotion.
    std::vector<btRigidBody*> continuous_;
    std::array<DampingFactor, 4> dampingFactors_{};
    std::size_t nextDampingFactor_ = 0;
};

} // namespace engine::physics::detail
