#pragma once

#include "engine/physics/detail/ContactSolver.h"

#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <memory>

namespace engine::physics::detail {

// Bullet's sequential impulse solver, with groups of contacts alone handed to our own
// ContactSolver (same model, compact rows). Groups with joints, or with settings the contact
// solver does not model, are Bullet's, with the constraint rows worked four lanes at a time:
// Debian builds Bullet without its SIMD paths on Linux, so its rows run through plain scalar
// code; ours do the same arithmetic on SSE2 registers. Where SSE2 is missing, the contact
// solver runs on ScalarLanes (the same results) and the other groups are Bullet's unchanged.
class ConstraintSolver final : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

    // Groups the contact solver has taken, and its iterations in the last one.
    int contactGroups() const { return contactGroups_; }
    int lastContactIterations() const { return lastContactIterations_; }

    // Solves contact groups on ScalarLanes, the form builds without SSE2 run, instead of this
    // build's own lanes (tests hold the two against each other on x86).
    void setPortableContacts(bool portable);

protected:
    // Bullet picks its row functions again while setting up each group; ours go in after.
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;

private:
    template <class Solver>
    bool solveContacts(Solver& solver, btCollisionObject** bodies, int numBodies,
                       btPersistentManifold** manifolds, int numManifolds,
                       const btContactSolverInfo& info);

    ContactSolver<NativeLanes> contacts_;
#if defined(__SSE2__)
    std::unique_ptr<ContactSolver<ScalarLanes>> portable_;
#endif
    int contactGroups_ = 0;
    int lastContactIterations_ = 0;
};

} // namespace engine::physics::detail
