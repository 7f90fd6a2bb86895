#pragma once

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics::detail {

// Bullet's sequential impulse solver with its constraint rows worked four lanes at a time.
// Debian builds Bullet without its SIMD paths on Linux, so the rows (most of a busy step) run
// through plain scalar code; ours do the same arithmetic on SSE2 registers. Where SSE2 is
// missing this is Bullet's solver unchanged.
class ConstraintSolver : public btSequentialImpulseConstraintSolver {
protected:
    // Bullet picks its row functions again while setting up each group; ours go in after.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
    // Islands of contacts alone (no joints, Bullet's default order) go through one loop of our
    // rows with no calls per row; anything else is Bullet's iteration.
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;
};

} // namespace engine::physics::detail
