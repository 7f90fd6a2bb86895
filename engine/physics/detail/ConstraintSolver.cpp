/*
 * Solves one group of bodies at a time, by one of two routes. A group without joints goes to a
 * contact solver first; if that declines, or there are joints, the base class solves it. On the
 * base route, set-up installs two SSE2 row functions where available, and the iterations then call
 * them through pointers. Rows communicate only through the velocity changes stored in their
 * bodies, so each row sees the impulses of the rows worked before it.
 */
#include "engine/physics/detail/ConstraintSolver.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics::detail {

#if defined(__SSE2__)

namespace {

// Bullet's vectors are four floats with an unused fourth lane, which may hold anything: it is
// masked out of every sum and never changed. The solver's arrays do not keep them 16-byte
// aligned in this build, so every access is unaligned.
inline __m128 lanes(const btVector3& v) {
    return _mm_loadu_ps(v.m_floats);
}

inline __m128 xyzMask() {
    // The arguments run from the highest lane down, so the zero falls on the fourth lane and the
    // three set ones on x, y and z.
    return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
}

// Adds all four lanes, so callers mask the fourth to zero first. The order is (x + z) + (y + w):
// for (1, 2, 3, 0), pair starts with 4 and 2, giving 6.
inline float sum(__m128 v) {
    __m128 high = _mm_movehl_ps(v, v);
    __m128 pair = _mm_add_ps(v, high);
    return _mm_cvtss_f32(_mm_add_ss(pair, _mm_shuffle_ps(pair, pair, 1)));
}

inline void applyImpulse(btSolverBody& body, const btVector3& normal,
                         const btVector3& angularComponent, float impulse, __m128 mask) {
    if (body.m_originalBody == nullptr) {
        return; // static or kinematic: its velocity does not change
    }
    __m128 magnitude = _mm_set1_ps(impulse);
    __m128 linear = _mm_mul_ps(_mm_mul_ps(lanes(normal), lanes(body.internalGetInvMass())),
                               _mm_mul_ps(magnitude, lanes(body.m_linearFactor)));
    __m128 angular =
        _mm_mul_ps(lanes(angularComponent), _mm_mul_ps(magnitude, lanes(body.m_angularFactor)));
    btVector3& deltaLinear = body.internalGetDeltaLinearVelocity();
    btVector3& deltaAngular = body.internalGetDeltaAngularVelocity();
    // The masked fourth lane adds zero, so whatever the body holds there is stored back as it was.
    _mm_storeu_ps(deltaLinear.m_floats, _mm_add_ps(lanes(deltaLinear), _mm_and_ps(linear, mask)));
    _mm_storeu_ps(deltaAngular.m_floats,
                  _mm_add_ps(lanes(deltaAngular), _mm_and_ps(angular, mask)));
}

// The impulse change the row asks for before clamping.
inline float unclampedDelta(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row,
                            __m128 mask) {
    __m128 velocityA = _mm_add_ps(
        _mm_mul_ps(lanes(row.m_contactNormal1), lanes(a.internalGetDeltaLinearVelocity())),
        _mm_mul_ps(lanes(row.m_relpos1CrossNormal), lanes(a.internalGetDeltaAngularVelocity())));
    __m128 velocityB = _mm_add_ps(
        _mm_mul_ps(lanes(row.m_contactNormal2), lanes(b.internalGetDeltaLinearVelocity())),
        _mm_mul_ps(lanes(row.m_relpos2CrossNormal), lanes(b.internalGetDeltaAngularVelocity())));
    // The two sides are added, not subtracted, because the second normal and cross product carry
    // their own signs.
    float relative = sum(_mm_and_ps(_mm_add_ps(velocityA, velocityB), mask));
    float applied = row.m_appliedImpulse;
    // With a right-hand side of 2, no softness, a relative velocity of 0.5 and an inverse diagonal
    // of 2, the row asks for 2 - 0.5 * 2 = 1.
    return row.m_rhs - applied * row.m_cfm - relative * row.m_jacDiagABInv;
}

inline float finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row, float delta,
                    __m128 mask) {
    applyImpulse(a, row.m_contactNormal1, row.m_angularComponentA, delta, mask);
    applyImpulse(b, row.m_contactNormal2, row.m_angularComponentB, delta, mask);
    // Bullet sums the squares of these to decide whether the iterations have converged.
    return delta / row.m_jacDiagABInv;
}

// One row, its impulse clamped to its lower limit and, for friction and joints, its upper one.
template <bool kUpperLimit>
btScalar solveClamped(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    __m128 mask = xyzMask();
    float delta = unclampedDelta(a, b, row, mask);
    float applied = row.m_appliedImpulse;
    // The limits bound the accumulated impulse, not the change, so a later iteration can take back
    // what an earlier one gave. With a lower limit of 0, 3 applied and a change of -5, the total
    // becomes 0 and the bodies receive -3.
    float total = applied + delta;
    if (total < row.m_lowerLimit) {
        total = row.m_lowerLimit;
    } else if (kUpperLimit && total > row.m_upperLimit) {
        total = row.m_upperLimit;
    }
    row.m_appliedImpulse = total;
    return finish(a, b, row, total - applied, mask);
}

} // namespace

#endif

btScalar ConstraintSolver::solveGroupCacheFriendlySetup(
    btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
    btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
    btIDebugDraw* debugDrawer) {
    btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
#if defined(__SSE2__)
    m_resolveSingleConstraintRowGeneric = &solveClamped<true>;
    m_resolveSingleConstraintRowLowerLimit = &solveClamped<false>;
#endif
    return result;
}

// Falling back is possible because the contact solver declines before it changes velocities or
// contact points, and resets the companion ids it had set.
btScalar ConstraintSolver::solveGroup(btCollisionObject** bodies, int numBodies,
                                      btPersistentManifold** manifolds, int numManifolds,
                                      btTypedConstraint** constraints, int numConstraints,
                                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                                      btDispatcher* dispatcher) {
    if (numConstraints == 0) {
#if defined(__SSE2__)
        bool solved =
            portable_ ? solveContacts(*portable_, bodies, numBodies, manifolds, numManifolds, info)
                      : solveContacts(contacts_, bodies, numBodies, manifolds, numManifolds, info);
#else
        bool solved = solveContacts(contacts_, bodies, numBodies, manifolds, numManifolds, info);
#endif
        if (solved) {
            return 0.0f;
        }
    }
    return btSequentialImpulseConstraintSolver::solveGroup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer,
        dispatcher);
}

// Shared by both lane types. A refusal returns before the counters and analytics are touched, so
// they still describe the last group solved here.
template <class Solver>
bool ConstraintSolver::solveContacts(Solver& solver, btCollisionObject** bodies, int numBodies,
                                     btPersistentManifold** manifolds, int numManifolds,
                                     const btContactSolverInfo& info) {
    if (!solver.solve(bodies, numBodies, manifolds, numManifolds, info)) {
        return false;
    }
    ++contactGroups_;
    lastContactIterations_ = solver.iterationsUsed();
    // What Bullet's iterations report about the group they solved.
    m_leastSquaresResidual = solver.residual();
    m_analyticsData.m_numSolverCalls++;
    m_analyticsData.m_numIterationsUsed = solver.iterationsUsed();
    m_analyticsData.m_islandId = -2;
    m_analyticsData.m_numBodies = numBodies;
    m_analyticsData.m_numContactManifolds = numManifolds;
    m_analyticsData.m_remainingLeastSquaresResidual = solver.residual();
    return true;
}

// A non-null portable_ is itself the switch that solveGroup reads. Asking for the same form twice
// changes nothing, and switching keeps warm starting intact, since those impulses live in the
// manifold points rather than in either solver.
void ConstraintSolver::setPortableContacts(bool portable) {
#if defined(__SSE2__)
    if (portable && !portable_) {
        portable_ = std::make_unique<ContactSolver<ScalarLanes>>();
    } else if (!portable) {
        portable_.reset();
    }
#else
    (void)portable; // the only form here
#endif
}

} // namespace engine::physics::detail
