#include "engine/physics/detail/ContactSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btContactSolverInfo.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>
#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics::detail {

namespace {

// Solver modes whose model this solver follows: warm starting on or off. Bullet's SIMD and
// cache-friendly flags only pick its own code paths.
constexpr int kModelledModes = SOLVER_USE_WARMSTARTING | SOLVER_SIMD | SOLVER_CACHE_FRIENDLY;

// Point flags that ask for softness, stiffness or anchors per point: left to Bullet.
constexpr int kUnmodelledPointFlags =
    BT_CONTACT_FLAG_HAS_CONTACT_CFM | BT_CONTACT_FLAG_HAS_CONTACT_ERP |
    BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING | BT_CONTACT_FLAG_FRICTION_ANCHOR;

} // namespace

bool ContactSolver::modelsSettings(const btContactSolverInfo& info) {
    return (info.m_solverMode & ~kModelledModes) == 0;
}

#if defined(__SSE2__)

namespace {

// Vectors are four lanes whose fourth lane is kept at zero, so that sums over all four lanes
// are three-component sums and adding, scaling or crossing them keeps the fourth lane zero.
// Arithmetic on them is the compilers' vector arithmetic (one SSE instruction each).
using Lanes = __m128;

inline Lanes xyzMask() {
    return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
}

// Bullet's vectors may carry anything in their unused fourth lane.
inline Lanes load(const btVector3& v) {
    return _mm_and_ps(_mm_loadu_ps(v.m_floats), xyzMask());
}

inline btVector3 vector(Lanes v) {
    btVector3 result;
    _mm_storeu_ps(result.m_floats, v);
    return result;
}

inline Lanes splat(float s) {
    return _mm_set1_ps(s);
}

// x + y + z, summed in that order as Bullet's dot products are.
inline float sum(Lanes v) {
    Lanes xy = _mm_add_ss(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(v, v)));
}

inline float dot(Lanes a, Lanes b) {
    return sum(a * b);
}

inline Lanes yzx(Lanes v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1));
}

// a x b with the same products and differences per component as btVector3::cross.
inline Lanes cross(Lanes a, Lanes b) {
    return yzx(a * yzx(b) - yzx(a) * b);
}

inline bool anyNonZero(Lanes v) {
    return _mm_movemask_ps(_mm_cmpneq_ps(v, _mm_setzero_ps())) != 0;
}

// A 3 x 3 matrix by its columns; m * v sums each row in the order Bullet's rows are dotted.
struct Columns {
    Lanes x, y, z;

    Lanes operator*(Lanes v) const {
        return x * _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 0, 0, 0)) +
               y * _mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1)) +
               z * _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 2, 2, 2));
    }
};

Columns columnsOf(const btMatrix3x3& m) {
    btMatrix3x3 t = m.transpose();
    return {load(t[0]), load(t[1]), load(t[2])};
}

} // namespace

// What the rows touch in every iteration: the body's velocity change so far and how an impulse
// changes it. The fixed body stands for every static object: all zero, and it stays so.
struct ContactSolver::Body {
    Lanes deltaLinear;
    Lanes deltaAngular;
    // Linear velocity change per unit impulse along each axis. Bullet scales row impulses by
    // the inverse mass times the linear factor, and once more by the linear factor.
    Lanes linearScale;
    // Split-impulse velocities: they correct positions and are dropped after the step.
    Lanes push;
    Lanes turn;
};

// What set-up and write-back read.
struct ContactSolver::BodyState {
    btRigidBody* original = nullptr;
    Lanes linearVelocity;
    Lanes angularVelocity;
    // Velocity changes of the step's forces and torques (gravity, gyroscopic term): rows see
    // them, the velocities written back include them.
    Lanes forceImpulse;
    Lanes torqueImpulse;
    Lanes movingLinear;  // linearVelocity + forceImpulse
    Lanes movingAngular; // angularVelocity + torqueImpulse
    Lanes angularFactor;
    Lanes linearInvMass; // inverse mass times linear factor, per axis
    Columns invInertia;  // world inverse inertia
    float invMass = 0;
};

// One row: the impulse along `normal` on body A and its opposite on body B, at the point.
struct ContactSolver::Row {
    Lanes normal;
    Lanes torqueA; // rA x normal: how A's spin moves the point along the row
    Lanes torqueB; // rB x -normal
    Lanes turnA;   // A's angular velocity change per unit impulse
    Lanes turnB;
    float rhs;      // impulse that would take the row to its target velocity
    float cfm;      // softness, as impulse per unit of accumulated impulse
    float mass;     // effective mass along the row, times the relaxation
    float impulse;  // accumulated this step
    float invMass;  // 1 / mass: turns impulse changes into velocity changes for the residual
    float friction; // friction rows: the combined friction coefficient
    int bodyA;
    int bodyB;
};

// A normal row deeper than the split-impulse threshold also corrects position.
struct ContactSolver::PushRow {
    int row;
    float rhs;
    float impulse;
};

// The group's settings, read once from btContactSolverInfo.
struct ContactSolver::Step {
    explicit Step(const btContactSolverInfo& info)
        : dt(info.m_timeStep), invDt(1.0f / info.m_timeStep), cfm(info.m_globalCfm * invDt),
          erp(info.m_erp2), relaxation(info.m_sor),
          warmStart((info.m_solverMode & SOLVER_USE_WARMSTARTING) != 0),
          warmFactor(info.m_warmstartingFactor), splitImpulse(info.m_splitImpulse != 0),
          splitThreshold(info.m_splitImpulsePenetrationThreshold),
          turnErp(info.m_splitImpulseTurnErp), slop(info.m_linearSlop),
          restitutionThreshold(info.m_restitutionVelocityThreshold),
          maxGyroscopicForce(info.m_maxGyroscopicForce), iterations(info.m_numIterations),
          residualThreshold(info.m_leastSquaresResidualThreshold) {}

    float dt;
    float invDt;
    float cfm;
    float erp;
    float relaxation;
    bool warmStart;
    float warmFactor;
    bool splitImpulse;
    float splitThreshold;
    float turnErp;
    float slop;
    float restitutionThreshold;
    float maxGyroscopicForce;
    int iterations;
    float residualThreshold;
};

// The two sides of a manifold.
struct ContactSolver::Pair {
    int a;
    int b;
    Lanes originA; // rows measure the points from the objects' origins
    Lanes originB;
    btCollisionObject* objectA;
    btCollisionObject* objectB;
    bool anisotropic; // either side scales friction per axis
};

namespace {

// Bullet keeps groups of bodies up to its batch size together; these cover a busy scene before
// anything grows.
constexpr std::size_t kReservedBodies = 128;
constexpr std::size_t kReservedRows = 512;

// Bullet's per-object anisotropic friction: the direction scaled per axis of the object.
void scaleFriction(const btCollisionObject* object, btVector3& direction) {
    if (object->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION)) {
        const btMatrix3x3& basis = object->getWorldTransform().getBasis();
        btVector3 local = direction * basis;
        local *= object->getAnisotropicFriction();
        direction = basis * local;
    }
}

} // namespace

ContactSolver::ContactSolver() {
    bodies_.reserve(kReservedBodies);
    states_.reserve(kReservedBodies);
    contacts_.reserve(kReservedRows);
    frictions_.reserve(kReservedRows);
    points_.reserve(kReservedRows);
    pushes_.reserve(kReservedRows);
}

ContactSolver::~ContactSolver() = default;

bool ContactSolver::solve(btCollisionObject** objects, int objectCount,
                          btPersistentManifold** manifolds, int manifoldCount,
                          const btContactSolverInfo& info) {
    if (!modelsSettings(info)) {
        return false;
    }
    Step step(info);
    clear();
    for (int i = 0; i < objectCount; ++i) {
        objects[i]->setCompanionId(-1);
    }
    for (int i = 0; i < objectCount; ++i) {
        btRigidBody* body = btRigidBody::upcast(objects[i]);
        if (body != nullptr && (body->getInvMass() != 0 || body->isKinematicObject())) {
            addBody(*body, step, true);
        } else {
            fixedBody();
        }
    }
    for (int i = 0; i < manifoldCount; ++i) {
        if (!addManifold(*manifolds[i], step)) {
            abandon();
            return false;
        }
    }
    solveVelocities(step);
    solvePushes(step);
    writeBack(step);
    return true;
}

void ContactSolver::clear() {
    bodies_.clear();
    states_.clear();
    contacts_.clear();
    frictions_.clear();
    points_.clear();
    pushes_.clear();
    fixed_ = -1;
    iterationsUsed_ = 0;
    residual_ = 0;
}

void ContactSolver::abandon() {
    // Companion ids are how Bullet's set-up finds converted bodies: leave none behind.
    for (const BodyState& state : states_) {
        if (state.original != nullptr) {
            state.original->setCompanionId(-1);
        }
    }
    clear();
}

// --- bodies ----------------------------------------------------------------------------------

// A dynamic or kinematic body (a kinematic one has no inverse mass and moves at its own
// velocity). Bodies of the group's list get the gyroscopic term in their torque impulse, as
// their flags ask; Bullet leaves it out for bodies it meets only in a manifold.
int ContactSolver::addBody(btRigidBody& body, const Step& step, bool gyroscopic) {
    int index = static_cast<int>(bodies_.size());
    float invMass = body.getInvMass();
    const btMatrix3x3& invInertia = body.getInvInertiaTensorWorld();
    btVector3 torqueImpulse = body.getTotalTorque() * invInertia * step.dt;
    if (gyroscopic && invMass != 0) {
        int flags = body.getFlags();
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT) {
            torqueImpulse -=
                body.computeGyroscopicForceExplicit(step.maxGyroscopicForce) * invInertia * step.dt;
        }
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD) {
            torqueImpulse += body.computeGyroscopicImpulseImplicit_World(step.dt);
        }
        if (flags & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) {
            torqueImpulse += body.computeGyroscopicImpulseImplicit_Body(step.dt);
        }
    }

    BodyState& state = states_.emplace_back();
    state.original = &body;
    state.invMass = invMass;
    state.linearVelocity = load(body.getLinearVelocity());
    state.angularVelocity = load(body.getAngularVelocity());
    state.forceImpulse = load(body.getTotalForce() * invMass * step.dt);
    state.torqueImpulse = load(torqueImpulse);
    state.movingLinear = state.linearVelocity + state.forceImpulse;
    state.movingAngular = state.angularVelocity + state.torqueImpulse;
    state.angularFactor = load(body.getAngularFactor());
    Lanes linearFactor = load(body.getLinearFactor());
    state.linearInvMass = splat(invMass) * linearFactor;
    state.invInertia = columnsOf(invInertia);

    Lanes zero = _mm_setzero_ps();
    bodies_.push_back({zero, zero, state.linearInvMass * linearFactor, zero, zero});
    body.setCompanionId(index);
    return index;
}

int ContactSolver::fixedBody() {
    if (fixed_ < 0) {
        fixed_ = static_cast<int>(bodies_.size());
        Lanes zero = _mm_setzero_ps();
        BodyState& state = states_.emplace_back();
        state.linearVelocity = state.angularVelocity = zero;
        state.forceImpulse = state.torqueImpulse = zero;
        state.movingLinear = state.movingAngular = zero;
        state.angularFactor = zero; // it has no inertia to scale
        state.linearInvMass = zero;
        state.invInertia = {zero, zero, zero};
        bodies_.push_back({zero, zero, zero, zero, zero});
    }
    return fixed_;
}

// A manifold's object: a body of the group's list, a body met only here (kinematic bodies,
// which belong to no group), or the fixed body.
int ContactSolver::bodyOf(btCollisionObject& object, const Step& step) {
    int index = object.getCompanionId();
    if (index >= 0 && index < static_cast<int>(states_.size()) &&
        states_[static_cast<std::size_t>(index)].original == &object) {
        return index;
    }
    btRigidBody* body = btRigidBody::upcast(&object);
    if (body != nullptr && (body->getInvMass() != 0 || body->isKinematicObject())) {
        return addBody(*body, step, false);
    }
    return fixedBody();
}

// --- set-up ----------------------------------------------------------------------------------

bool ContactSolver::addManifold(btPersistentManifold& manifold, const Step& step) {
    auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
    auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
    Pair pair{bodyOf(*objectA, step),
              bodyOf(*objectB, step),
              load(objectA->getWorldTransform().getOrigin()),
              load(objectB->getWorldTransform().getOrigin()),
              objectA,
              objectB,
              objectA->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION) ||
                  objectB->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION)};
    // No response between two objects that cannot move along any axis (as Bullet decides it:
    // by the inverse mass per axis).
    auto immovable = [this](int index) {
        Lanes scale = states_[static_cast<std::size_t>(index)].linearInvMass;
        return dot(scale, scale) < SIMD_EPSILON * SIMD_EPSILON;
    };
    if (immovable(pair.a) && immovable(pair.b)) {
        return true;
    }
    float threshold = manifold.getContactProcessingThreshold();
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        btManifoldPoint& point = manifold.getContactPoint(j);
        if (point.getDistance() > threshold) {
            continue;
        }
        if ((point.m_contactPointFlags & kUnmodelledPointFlags) != 0 ||
            point.m_combinedRollingFriction > 0 || point.m_combinedSpinningFriction > 0) {
            return false;
        }
        addPoint(pair, point, step);
    }
    return true;
}

namespace {

// Velocity changes of both bodies from an impulse along a row: A along the row's normal, B
// against it; the turns carry their own signs.
inline void applyRow(const ContactSolver::Row& row, ContactSolver::Body& a, ContactSolver::Body& b,
                     float impulse) {
    Lanes magnitude = splat(impulse);
    a.deltaLinear += row.normal * a.linearScale * magnitude;
    a.deltaAngular += row.turnA * magnitude;
    b.deltaLinear -= row.normal * b.linearScale * magnitude;
    b.deltaAngular += row.turnB * magnitude;
}

} // namespace

// One manifold point: its normal row, warm started, and its friction row, in one pass.
void ContactSolver::addPoint(const Pair& pair, btManifoldPoint& point, const Step& step) {
    const BodyState& a = states_[static_cast<std::size_t>(pair.a)];
    const BodyState& b = states_[static_cast<std::size_t>(pair.b)];
    Body& bodyA = bodies_[static_cast<std::size_t>(pair.a)];
    Body& bodyB = bodies_[static_cast<std::size_t>(pair.b)];
    Lanes normal = load(point.m_normalWorldOnB);
    Lanes rA = load(point.getPositionWorldOnA()) - pair.originA;
    Lanes rB = load(point.getPositionWorldOnB()) - pair.originB;
    // Relative velocity of the points with the step's forces, before any impulse.
    Lanes velocity = (a.movingLinear + cross(a.movingAngular, rA)) -
                     (b.movingLinear + cross(b.movingAngular, rB));
    float normalVelocity = dot(normal, velocity);

    // Normal row.
    Row& contact = contacts_.emplace_back();
    points_.push_back(&point);
    contact.bodyA = pair.a;
    contact.bodyB = pair.b;
    contact.normal = normal;
    contact.torqueA = cross(rA, normal);
    contact.torqueB = cross(normal, rB);
    Lanes angularA = (a.invInertia * contact.torqueA) * a.angularFactor;
    Lanes angularB = (b.invInertia * contact.torqueB) * b.angularFactor;
    float denominator = (a.invMass + dot(normal, cross(angularA, rA))) +
                        (b.invMass + dot(normal, cross(rB, angularB)));
    contact.mass = step.relaxation / (denominator + step.cfm);
    contact.invMass = 1.0f / contact.mass;
    contact.turnA = angularA * a.angularFactor;
    contact.turnB = angularB * b.angularFactor;
    contact.cfm = step.cfm * contact.mass;
    contact.friction = point.m_combinedFriction;

    float restitution = 0;
    if (point.m_combinedRestitution != 0) {
        // Bounce on the velocity the bodies came in with, without this step's forces.
        float approach = dot(normal, (a.linearVelocity + cross(a.angularVelocity, rA)) -
                                         (b.linearVelocity + cross(b.angularVelocity, rB)));
        if (std::fabs(approach) >= step.restitutionThreshold) {
            restitution = std::max(point.m_combinedRestitution * -approach, 0.0f);
        }
    }
    float penetration = point.getDistance() + step.slop;
    float velocityError = restitution - normalVelocity;
    float positionError = 0;
    if (penetration > 0) {
        velocityError -= penetration * step.invDt; // a gap closes within the step at most
    } else {
        positionError = -penetration * step.erp * step.invDt;
    }
    float positionImpulse = positionError * contact.mass;
    float velocityImpulse = velocityError * contact.mass;
    if (!step.splitImpulse || penetration > step.splitThreshold) {
        contact.rhs = positionImpulse + velocityImpulse;
    } else {
        // Deep points push apart through positions only, so that they are not thrown.
        contact.rhs = velocityImpulse;
        if (positionImpulse != 0) {
            pushes_.push_back({static_cast<int>(contacts_.size()) - 1, positionImpulse, 0.0f});
        }
    }
    contact.impulse = step.warmStart ? point.m_appliedImpulse * step.warmFactor : 0.0f;
    if (contact.impulse != 0) {
        applyRow(contact, bodyA, bodyB, contact.impulse);
    }

    // Friction row: along the sliding velocity, or any direction across the normal at rest.
    Lanes lateral = velocity - normal * splat(normalVelocity);
    float lateralSpeed2 = dot(lateral, lateral);
    if (lateralSpeed2 > SIMD_EPSILON) {
        point.m_lateralFrictionDir1 = vector(lateral * splat(1.0f / std::sqrt(lateralSpeed2)));
    } else {
        btPlaneSpace1(point.m_normalWorldOnB, point.m_lateralFrictionDir1,
                      point.m_lateralFrictionDir2);
    }
    if (pair.anisotropic) {
        scaleFriction(pair.objectA, point.m_lateralFrictionDir1);
        scaleFriction(pair.objectB, point.m_lateralFrictionDir1);
    }
    Lanes direction = load(point.m_lateralFrictionDir1);

    Row& friction = frictions_.emplace_back();
    friction.bodyA = pair.a;
    friction.bodyB = pair.b;
    friction.normal = direction;
    friction.torqueA = cross(rA, direction);
    friction.torqueB = cross(direction, rB);
    angularA = (a.invInertia * friction.torqueA) * a.angularFactor;
    angularB = (b.invInertia * friction.torqueB) * b.angularFactor;
    denominator = (a.invMass + dot(direction, cross(angularA, rA))) +
                  (b.invMass + dot(direction, cross(rB, angularB)));
    friction.mass = step.relaxation / denominator;
    friction.invMass = 1.0f / friction.mass;
    friction.turnA = angularA * a.angularFactor;
    friction.turnB = angularB * b.angularFactor;
    friction.cfm = 0;
    friction.friction = point.m_combinedFriction;
    // Friction rows see the step's forces but not its torques.
    float slide =
        dot(direction, a.movingLinear - b.movingLinear) +
        (dot(friction.torqueA, a.angularVelocity) + dot(friction.torqueB, b.angularVelocity));
    friction.rhs = -slide * friction.mass;
    // Bullet warm starts normal rows only; friction starts from nothing every step.
    friction.impulse = 0;
}

// --- iterations ------------------------------------------------------------------------------

namespace {

// The row's velocity change so far along it, from both bodies' velocity changes.
inline float rowVelocity(const ContactSolver::Row& row, Lanes linearA, Lanes angularA,
                         Lanes linearB, Lanes angularB) {
    return sum(row.normal * (linearA - linearB) + row.torqueA * angularA + row.torqueB * angularB);
}

} // namespace

void ContactSolver::solveVelocities(const Step& step) {
    Body* bodies = bodies_.data();
    std::size_t contactCount = contacts_.size();
    for (int iteration = 0; iteration < step.iterations; ++iteration) {
        float residual = 0;
        // Every normal row first, then friction bounded by its normal row's impulse so far.
        for (std::size_t i = 0; i < contactCount; ++i) {
            Row& row = contacts_[i];
            Body& a = bodies[row.bodyA];
            Body& b = bodies[row.bodyB];
            float delta =
                row.rhs - row.impulse * row.cfm -
                rowVelocity(row, a.deltaLinear, a.deltaAngular, b.deltaLinear, b.deltaAngular) *
                    row.mass;
            float total = row.impulse + delta;
            if (total < 0) {
                delta = -row.impulse;
                total = 0;
            }
            row.impulse = total;
            applyRow(row, a, b, delta);
            float change = delta * row.invMass;
            residual = std::max(residual, change * change);
        }
        for (std::size_t i = 0; i < contactCount; ++i) {
            float normalImpulse = contacts_[i].impulse;
            if (normalImpulse <= 0) {
                continue;
            }
            Row& row = frictions_[i];
            Body& a = bodies[row.bodyA];
            Body& b = bodies[row.bodyB];
            float limit = row.friction * normalImpulse;
            float delta = row.rhs - rowVelocity(row, a.deltaLinear, a.deltaAngular, b.deltaLinear,
                                                b.deltaAngular) *
                                        row.mass;
            float total = row.impulse + delta;
            if (total < -limit) {
                delta = -limit - row.impulse;
                total = -limit;
            } else if (total > limit) {
                delta = limit - row.impulse;
                total = limit;
            }
            row.impulse = total;
            applyRow(row, a, b, delta);
            float change = delta * row.invMass;
            residual = std::max(residual, change * change);
        }
        iterationsUsed_ = iteration + 1;
        residual_ = residual;
        if (residual <= step.residualThreshold) {
            break;
        }
    }
}

// Position correction of deep points through push and turn velocities, which move the bodies
// at write-back and are then forgotten.
void ContactSolver::solvePushes(const Step& step) {
    if (pushes_.empty()) {
        return;
    }
    Body* bodies = bodies_.data();
    for (int iteration = 0; iteration < step.iterations; ++iteration) {
        float residual = 0;
        for (PushRow& push : pushes_) {
            const Row& row = contacts_[static_cast<std::size_t>(push.row)];
            Body& a = bodies[row.bodyA];
            Body& b = bodies[row.bodyB];
            float delta = push.rhs - push.impulse * row.cfm -
                          rowVelocity(row, a.push, a.turn, b.push, b.turn) * row.mass;
            float total = push.impulse + delta;
            if (total < 0) {
                delta = -push.impulse;
                total = 0;
            }
            push.impulse = total;
            Lanes magnitude = splat(delta);
            a.push += row.normal * a.linearScale * magnitude;
            a.turn += row.turnA * magnitude;
            b.push -= row.normal * b.linearScale * magnitude;
            b.turn += row.turnB * magnitude;
            float change = delta * row.invMass;
            residual = std::max(residual, change * change);
        }
        if (residual <= step.residualThreshold) {
            break;
        }
    }
}

// --- write-back ------------------------------------------------------------------------------

void ContactSolver::writeBack(const Step& step) {
    if (step.warmStart) {
        for (std::size_t i = 0; i < contacts_.size(); ++i) {
            points_[i]->m_appliedImpulse = contacts_[i].impulse;
            points_[i]->m_appliedImpulseLateral1 = frictions_[i].impulse;
        }
    }
    for (std::size_t i = 0; i < states_.size(); ++i) {
        const BodyState& state = states_[i];
        btRigidBody* body = state.original;
        if (body == nullptr) {
            continue;
        }
        const Body& solved = bodies_[i];
        Lanes linear = state.linearVelocity + solved.deltaLinear;
        Lanes angular = state.angularVelocity + solved.deltaAngular;
        if (step.splitImpulse) {
            btTransform pose = body->getWorldTransform();
            if (anyNonZero(solved.push) || anyNonZero(solved.turn)) {
                btTransformUtil::integrateTransform(body->getWorldTransform(), vector(solved.push),
                                                    vector(solved.turn * splat(step.turnErp)),
                                                    step.dt, pose);
            }
            body->setWorldTransform(pose);
        }
        body->setLinearVelocity(vector(linear + state.forceImpulse));
        body->setAngularVelocity(vector(angular + state.torqueImpulse));
        body->setCompanionId(-1);
    }
}

#else // no SSE2: every group goes through Bullet's solver

struct ContactSolver::Body {};
struct ContactSolver::BodyState {};
struct ContactSolver::Row {};
struct ContactSolver::PushRow {};

ContactSolver::ContactSolver() = default;
ContactSolver::~ContactSolver() = default;

bool ContactSolver::solve(btCollisionObject**, int, btPersistentManifold**, int,
                          const btContactSolverInfo&) {
    return false;
}

#endif

} // namespace engine::physics::detail
