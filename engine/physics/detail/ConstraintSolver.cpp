#include "engine/physics/detail/ConstraintSolver.h"

#include <algorithm>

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
    return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
}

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
    float relative = sum(_mm_and_ps(_mm_add_ps(velocityA, velocityB), mask));
    float applied = row.m_appliedImpulse;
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

btScalar ConstraintSolver::solveSingleIteration(int iteration, btCollisionObject** bodies,
                                                int numBodies, btPersistentManifold** manifolds,
                                                int numManifolds, btTypedConstraint** constraints,
                                                int numConstraints, const btContactSolverInfo& info,
                                                btIDebugDraw* debugDrawer) {
#if defined(__SSE2__)
    constexpr int kOtherOrders =
        SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS;
    bool contactsOnly = numConstraints == 0 && m_tmpSolverNonContactConstraintPool.size() == 0 &&
                        m_tmpSolverContactRollingFrictionConstraintPool.size() == 0 &&
                        (info.m_solverMode & kOtherOrders) == 0;
    if (contactsOnly) {
        int contacts = m_tmpSolverContactConstraintPool.size();
        int frictions = m_tmpSolverContactFrictionConstraintPool.size();
        if (iteration >= info.m_numIterations || (contacts == 0 && frictions == 0)) {
            return 0.0f;
        }
        btSolverBody* solverBodies = &m_tmpSolverBodyPool[0];
        float residual = 0.0f;
        // Every contact first, then friction bounded by its contact's impulse so far.
        for (int j = 0; j < contacts; ++j) {
            const btSolverConstraint& row =
                m_tmpSolverContactConstraintPool[m_orderTmpConstraintPool[j]];
            float change = solveClamped<false>(solverBodies[row.m_solverBodyIdA],
                                               solverBodies[row.m_solverBodyIdB], row);
            residual = std::max(residual, change * change);
        }
        for (int j = 0; j < frictions; ++j) {
            btSolverConstraint& row =
                m_tmpSolverContactFrictionConstraintPool[m_orderFrictionConstraintPool[j]];
            float normalImpulse =
                m_tmpSolverContactConstraintPool[row.m_frictionIndex].m_appliedImpulse;
            if (normalImpulse > 0.0f) {
                row.m_lowerLimit = -(row.m_friction * normalImpulse);
                row.m_upperLimit = row.m_friction * normalImpulse;
                float change = solveClamped<true>(solverBodies[row.m_solverBodyIdA],
                                                  solverBodies[row.m_solverBodyIdB], row);
                residual = std::max(residual, change * change);
            }
        }
        return residual;
    }
#endif
    return btSequentialImpulseConstraintSolver::solveSingleIteration(
        iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info,
        debugDrawer);
}

} // namespace engine::physics::detail
