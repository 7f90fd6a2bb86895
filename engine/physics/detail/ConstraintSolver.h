#pragma once

#include "engine/physics/detail/ContactSolver.h"

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics::detail {

// Bullet's sequential impulse solver, with groups of contacts alone handed to our own
// ContactSolver (same model, compact rows). Groups with joints, or with settings the contact
// solver does not model, are Bullet's, with the constraint rows worked four lanes at a time:
// Debian builds Bullet without its SIMD paths on Linux, so its rows run through plain scalar
// code; ours do the same arithmetic on SSE2 registers. Where SSE2 is missing this is Bullet's
// solver unchanged.
class ConstraintSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

    // Groups the contact solver has taken, and the contact solver as it left the last one.
    int contactGroups() const { return contactGroups_; }
    const ContactSolver& contactSolver() const { return contacts_; }

protected:
    // Bullet picks its row functions again while setting up each group; ours go in after.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;

private:
    ContactSolver contacts_;
    int contactGroups_ = 0;
};

} // namespace engine::physics::detail
