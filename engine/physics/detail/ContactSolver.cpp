#include "engine/physics/detail/ContactSolver.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btContactSolverInfo.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>
#include <algorithm>
#include <cmath>
#include <utility>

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

template <class Lanes>
bool ContactSolver<Lanes>::modelsSettings(const btContactSolverInfo& info) {
    return (info.m_solverMode & ~kModelledModes) == 0;
}

namespace {

// Vectors are four lanes whose fourth lane is kept at zero, so that sums over all four lanes
// are three-component sums and adding, scaling or crossing them keeps the fourth lane zero.
// Each lane operation is one IEEE single-precision operation (one SSE instruction on x86).

template <class Lanes>
inline btVector3 vector(Lanes v) {
    return v.vector();
}

template <class Lanes>
inline float sum(Lanes v) {
    return v.sum();
}

template <class Lanes>
inline float dot(Lanes a, Lanes b) {
    return sum(a * b);
}

template <class Lanes>
inline Lanes yzx(Lanes v) {
    return v.yzx();
}

// a x b with the same products and differences per component as btVector3::cross.
template <class Lanes>
inline Lanes cross(Lanes a, Lanes b) {
    return yzx(a * yzx(b) - yzx(a) * b);
}

// A 3 x 3 matrix by its columns; m * v sums each row in the order Bullet's rows are dotted.
template <class Lanes>
struct Columns {
    Lanes x, y, z;

    Lanes operator*(Lanes v) const {
        return x * v.template broadcast<0>() + y * v.template broadcast<1>() +
               z * v.template broadcast<2>();
    }
};

template <class Lanes>
Columns<Lanes> columnsOf(const btMatrix3x3& m) {
    btMatrix3x3 t = m.transpose();
    return {Lanes::load(t[0]), Lanes::load(t[1]), Lanes::load(t[2])};
}

} // namespace

// What the rows touch in every iteration: the body's velocity change so far. The fixed body
// stands for every static object: all zero, and it stays so (rows against it leave it out).
template <class Lanes>
struct ContactSolver<Lanes>::Body {
    Lanes deltaLinear;
    Lanes deltaAngular;
    // Split-impulse velocities: they correct positions and are dropped after the step.
    Lanes push;
    Lanes turn;
};

// What set-up and write-back read.
template <class Lanes>
struct ContactSolver<Lanes>::BodyState {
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
    // Linear velocity change per unit impulse along each axis. Bullet scales row impulses by
    // the inverse mass times the linear factor, and once more by the linear factor.
    Lanes linearScale;
    Columns<Lanes> invInertia; // world inverse inertia
    float invMass = 0;

    BodyState() {} // set up field by field: nothing to clear first
};

// One row: the impulse along `normal` on body A and its opposite on body B, at the point.
// A row against a static object has no B (where the object is A in the manifold, the row is
// set up the other way round: the same row with its normal negated), which halves its work.
template <class Lanes>
struct ContactSolver<Lanes>::Row {
    Lanes normal;
    Lanes torqueA; // rA x normal: how A's spin moves the point along the row
    Lanes torqueB; // rB x -normal
    Lanes turnA;   // A's angular velocity change per unit impulse
    Lanes turnB;
    Lanes moveA; // A's linear velocity change per unit impulse (B's is the opposite of moveB)
    Lanes moveB;
    Body* a;
    Body* b;        // null: a static object
    float rhs;      // impulse that would take the row to its target velocity
    float cfm;      // softness, as impulse per unit of accumulated impulse
    float mass;     // effective mass along the row, times the relaxation
    float impulse;  // accumulated this step
    float invMass;  // 1 / mass: turns impulse changes into velocity changes for the residual
    float friction; // friction rows: the combined friction coefficient

    Row() {} // set up field by field: nothing to clear first
};

// A normal row deeper than the split-impulse threshold also corrects position.
template <class Lanes>
struct ContactSolver<Lanes>::PushRow {
    int row;
    float rhs;
    float impulse;
};

// The group's settings, read once from btContactSolverInfo.
template <class Lanes>
struct ContactSolver<Lanes>::Step {
    explicit Step(const btContactSolverInfo& info)
        : dt(info.m_timeStep), invDt(1.0f / info.m_timeStep), cfm(info.m_globalCfm * invDt),
          erp(info.m_erp2), relaxation(info.m_sor), invRelaxation(1.0f / info.m_sor),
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
    float invRelaxation;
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

// The two sides of a manifold as its rows see them: a static object is always side B (the
// manifold's sides swapped, `flipped`), and rows against it have no B at all.
template <class Lanes>
struct ContactSolver<Lanes>::Pair {
    const BodyState* a;
    const BodyState* b;
    Body* bodyA;
    Body* bodyB;   // null: one-sided
    Lanes originA; // rows measure the points from the objects' origins
    Lanes originB;
    btCollisionObject* objectA; // the manifold's own order, for anisotropic friction
    btCollisionObject* objectB;
    bool anisotropic; // either side scales friction per axis
    bool flipped;     // side A is the manifold's B
    bool oneSided;    // side B is the fixed body
    btPersistentManifold* manifold;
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

// The implicit gyroscopic term Bullet's bodies ask for by default: one Newton step on the
// body-space Euler equation I w' + dt w' x I w' = I w, as the change of world angular velocity
// it makes. The same equation as Bullet's, worked on the rotation matrix instead of a
// quaternion.
[[gnu::always_inline]] inline btVector3 gyroscopicChange(const btRigidBody& body, float dt) {
    const btVector3& omega = body.getAngularVelocity();
    if (omega.isZero()) {
        return {0.0f, 0.0f, 0.0f};
    }
    const btMatrix3x3& rotation = body.getWorldTransform().getBasis();
    btVector3 inertia = body.getLocalInertia();
    btVector3 w = omega * rotation;
    btVector3 momentum = inertia * w;
    btVector3 residual = w.cross(momentum) * dt;
    // The residual's derivative by w is dt (skew(w) I - skew(I w)).
    btMatrix3x3 jacobian(inertia.x(), dt * (momentum.z() - w.z() * inertia.y()),
                         dt * (w.y() * inertia.z() - momentum.y()),
                         dt * (w.z() * inertia.x() - momentum.z()), inertia.y(),
                         dt * (momentum.x() - w.x() * inertia.z()),
                         dt * (momentum.y() - w.y() * inertia.x()),
                         dt * (w.x() * inertia.y() - momentum.x()), inertia.z());
    return rotation * (w - jacobian.solve33(residual)) - omega;
}

} // namespace

template <class Lanes>
ContactSolver<Lanes>::ContactSolver() {
    bodies_.reserve(kReservedBodies);
    states_.reserve(kReservedBodies);
    contacts_.reserve(kReservedRows);
    frictions_.reserve(kReservedRows);
    points_.reserve(kReservedRows);
    pushes_.reserve(kReservedRows);
    pairs_.reserve(kReservedRows);
    schedule_.reserve(kReservedRows, kReservedBodies);
}

template <class Lanes>
ContactSolver<Lanes>::~ContactSolver() = default;

template <class Lanes>
bool ContactSolver<Lanes>::solve(btCollisionObject** objects, int objectCount,
                                 btPersistentManifold** manifolds, int manifoldCount,
                                 const btContactSolverInfo& info) {
    if (!modelsSettings(info)) {
        return false;
    }
    Step step(info);
    clear();
    // Rows point at their bodies: room for every body the group can meet keeps them in place.
    auto mostBodies = static_cast<std::size_t>(objectCount + 2 * manifoldCount + 1);
    if (bodies_.capacity() < mostBodies) {
        bodies_.reserve(mostBodies);
        states_.reserve(mostBodies);
    }
    schedule_.begin();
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
    schedule_.finish(bodies_.size());
    setUpRows(step);
    solveVelocities(step);
    solvePushes(step);
    writeBack(step);
    return true;
}

template <class Lanes>
void ContactSolver<Lanes>::clear() {
    bodies_.clear();
    states_.clear();
    contacts_.clear();
    frictions_.clear();
    points_.clear();
    pushes_.clear();
    pairs_.clear();
    fixed_ = -1;
    iterationsUsed_ = 0;
    residual_ = 0;
}

template <class Lanes>
void ContactSolver<Lanes>::abandon() {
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
template <class Lanes>
int ContactSolver<Lanes>::addBody(btRigidBody& body, const Step& step, bool gyroscopic) {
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
            torqueImpulse += gyroscopicChange(body, step.dt);
        }
    }

    BodyState& state = states_.emplace_back();
    state.original = &body;
    state.invMass = invMass;
    state.linearVelocity = Lanes::load(body.getLinearVelocity());
    state.angularVelocity = Lanes::load(body.getAngularVelocity());
    state.forceImpulse = Lanes::load(body.getTotalForce() * invMass * step.dt);
    state.torqueImpulse = Lanes::load(torqueImpulse);
    state.movingLinear = state.linearVelocity + state.forceImpulse;
    state.movingAngular = state.angularVelocity + state.torqueImpulse;
    state.angularFactor = Lanes::load(body.getAngularFactor());
    Lanes linearFactor = Lanes::load(body.getLinearFactor());
    state.linearInvMass = Lanes::splat(invMass) * linearFactor;
    state.invInertia = columnsOf<Lanes>(invInertia);

    Lanes zero = Lanes::zero();
    state.linearScale = state.linearInvMass * linearFactor;
    bodies_.push_back({zero, zero, zero, zero});
    body.setCompanionId(index);
    return index;
}

template <class Lanes>
int ContactSolver<Lanes>::fixedBody() {
    if (fixed_ < 0) {
        fixed_ = static_cast<int>(bodies_.size());
        Lanes zero = Lanes::zero();
        BodyState& state = states_.emplace_back();
        state.linearVelocity = state.angularVelocity = zero;
        state.forceImpulse = state.torqueImpulse = zero;
        state.movingLinear = state.movingAngular = zero;
        state.angularFactor = zero; // it has no inertia to scale
        state.linearInvMass = zero;
        state.invInertia = {zero, zero, zero};
        state.linearScale = zero;
        bodies_.push_back({zero, zero, zero, zero});
    }
    return fixed_;
}

// A manifold's object: a body of the group's list, a body met only here (kinematic bodies,
// which belong to no group), or the fixed body.
template <class Lanes>
int ContactSolver<Lanes>::bodyOf(btCollisionObject& object, const Step& step) {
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

// --- rows ------------------------------------------------------------------------------------

namespace {

// The helpers below take a solver's Row, whose bodies are its Body and whose vectors are its
// Lanes.

// The row's velocity so far: the change along it of its bodies' velocities. `kTwoSided`: the
// row has a B (a row against a static object leaves it out).
template <bool kTwoSided, class Row>
inline float rowVelocity(const Row& row) {
    const auto& a = *row.a;
    if constexpr (!kTwoSided) {
        return sum(row.normal * a.deltaLinear + row.torqueA * a.deltaAngular);
    } else {
        const auto& b = *row.b;
        return sum(row.normal * (a.deltaLinear - b.deltaLinear) + row.torqueA * a.deltaAngular +
                   row.torqueB * b.deltaAngular);
    }
}

// Velocity changes from an impulse along the row: A along its normal, B against it; the turns
// carry their own signs.
template <bool kTwoSided, class Row>
inline void applyRow(const Row& row, float impulse) {
    auto magnitude = decltype(row.normal)::splat(impulse);
    auto& a = *row.a;
    a.deltaLinear += row.moveA * magnitude;
    a.deltaAngular += row.turnA * magnitude;
    if constexpr (kTwoSided) {
        auto& b = *row.b;
        b.deltaLinear -= row.moveB * magnitude;
        b.deltaAngular += row.turnB * magnitude;
    }
}

// The same two for the split-impulse push and turn velocities.
template <class Row>
inline float pushVelocity(const Row& row) {
    const auto& a = *row.a;
    if (row.b == nullptr) {
        return sum(row.normal * a.push + row.torqueA * a.turn);
    }
    const auto& b = *row.b;
    return sum(row.normal * (a.push - b.push) + row.torqueA * a.turn + row.torqueB * b.turn);
}

template <class Row>
inline void applyPush(const Row& row, float impulse) {
    auto magnitude = decltype(row.normal)::splat(impulse);
    auto& a = *row.a;
    a.push += row.moveA * magnitude;
    a.turn += row.turnA * magnitude;
    if (row.b != nullptr) {
        auto& b = *row.b;
        b.push -= row.moveB * magnitude;
        b.turn += row.turnB * magnitude;
    }
}

// The Jacobian half of a row along `direction` at rA, rB: the rest of the row is the caller's.
// Returns the denominator of its effective mass (the fixed body adds nothing to it). Inlined
// into its two calls per point: as a call, the point's vectors are spilled around it.
template <class Row, class Lanes, class BodyState>
[[gnu::always_inline]] inline float setUpJacobian(Row& row, Lanes direction, Lanes rA, Lanes rB,
                                                  const BodyState& a, const BodyState& b,
                                                  bool oneSided) {
    row.normal = direction;
    row.torqueA = cross(rA, direction);
    Lanes angularA = (a.invInertia * row.torqueA) * a.angularFactor;
    row.turnA = angularA * a.angularFactor;
    float denominator = a.invMass + dot(direction, cross(angularA, rA));
    if (oneSided) {
        row.torqueB = row.turnB = Lanes::zero();
        return denominator;
    }
    row.torqueB = cross(direction, rB);
    Lanes angularB = (b.invInertia * row.torqueB) * b.angularFactor;
    row.turnB = angularB * b.angularFactor;
    return denominator + (b.invMass + dot(direction, cross(rB, angularB)));
}

} // namespace

// --- set-up ----------------------------------------------------------------------------------

namespace {

// Points further apart than the manifold's processing threshold get no rows.
bool solved(const btPersistentManifold& manifold, const btManifoldPoint& point) {
    return point.getDistance() <= manifold.getContactProcessingThreshold();
}

} // namespace

template <class Lanes>
bool ContactSolver<Lanes>::addManifold(btPersistentManifold& manifold, const Step& step) {
    if (manifold.getNumContacts() == 0) {
        return true; // its objects would only meet here: nothing to solve or write back
    }
    auto* objectA = const_cast<btCollisionObject*>(manifold.getBody0());
    auto* objectB = const_cast<btCollisionObject*>(manifold.getBody1());
    int a = bodyOf(*objectA, step);
    int b = bodyOf(*objectB, step);
    // No response between two objects that cannot move along any axis (as Bullet decides it:
    // by the inverse mass per axis).
    auto immovable = [this](int index) {
        Lanes scale = states_[static_cast<std::size_t>(index)].linearInvMass;
        return dot(scale, scale) < SIMD_EPSILON * SIMD_EPSILON;
    };
    if (immovable(a) && immovable(b)) {
        return true;
    }
    bool flipped = a == fixed_;
    btCollisionObject* sideA = flipped ? objectB : objectA;
    btCollisionObject* sideB = flipped ? objectA : objectB;
    bool oneSided = flipped || b == fixed_;
    int first = flipped ? b : a;
    int second = flipped ? a : b;
    Pair pair{&states_[static_cast<std::size_t>(first)],
              &states_[static_cast<std::size_t>(second)],
              &bodies_[static_cast<std::size_t>(first)],
              oneSided ? nullptr : &bodies_[static_cast<std::size_t>(second)],
              Lanes::load(sideA->getWorldTransform().getOrigin()),
              Lanes::load(sideB->getWorldTransform().getOrigin()),
              objectA,
              objectB,
              objectA->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION) ||
                  objectB->hasAnisotropicFriction(btCollisionObject::CF_ANISOTROPIC_FRICTION),
              flipped,
              oneSided,
              &manifold};
    int scheduledB = oneSided ? RowSchedule::kNoBody : second;
    for (int j = 0; j < manifold.getNumContacts(); ++j) {
        const btManifoldPoint& point = manifold.getContactPoint(j);
        if (!solved(manifold, point)) {
            continue;
        }
        if ((point.m_contactPointFlags & kUnmodelledPointFlags) != 0 ||
            point.m_combinedRollingFriction > 0 || point.m_combinedSpinningFriction > 0) {
            return false;
        }
        schedule_.add(first, scheduledB);
    }
    pairs_.push_back(pair);
    return true;
}

// Rows are set up in the manifolds' order (which is the order warm starting applies their
// impulses in), each into its place in the sweep order.
template <class Lanes>
void ContactSolver<Lanes>::setUpRows(const Step& step) {
    std::size_t count = schedule_.positions().size();
    contacts_.resize(count);
    frictions_.resize(count);
    points_.resize(count);
    const int* position = schedule_.positions().data();
    for (const Pair& pair : pairs_) {
        btPersistentManifold& manifold = *pair.manifold;
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            btManifoldPoint& point = manifold.getContactPoint(j);
            if (!solved(manifold, point)) {
                continue;
            }
            if (pair.oneSided) {
                addPoint<true>(pair, point, step, *position++);
            } else {
                addPoint<false>(pair, point, step, *position++);
            }
        }
    }
}

template <class Lanes>
void ContactSolver<Lanes>::attach(Row& row, const Pair& pair, bool oneSided) {
    row.a = pair.bodyA;
    row.moveA = row.normal * pair.a->linearScale;
    if (oneSided) {
        row.b = nullptr;
        row.moveB = Lanes::zero();
    } else {
        row.b = pair.bodyB;
        row.moveB = row.normal * pair.b->linearScale;
    }
}

// One manifold point: its normal row, warm started, and its friction row, in one pass.
// `kOneSided`: side B is the fixed body, whose velocities and terms are all zero and left out.
template <class Lanes>
template <bool kOneSided>
void ContactSolver<Lanes>::addPoint(const Pair& pair, btManifoldPoint& point, const Step& step,
                                    int position) {
    const BodyState& a = *pair.a;
    const BodyState& b = *pair.b;
    // A flipped pair works the row the other way round: the same impulses.
    Lanes normal = Lanes::load(point.m_normalWorldOnB);
    Lanes onA = Lanes::load(point.getPositionWorldOnA());
    Lanes onB = Lanes::load(point.getPositionWorldOnB());
    if (pair.flipped) {
        normal = -(normal);
        std::swap(onA, onB);
    }
    Lanes rA = onA - pair.originA;
    Lanes rB = onB - pair.originB;
    // Relative velocity of the points with the step's forces, before any impulse.
    Lanes velocity = a.movingLinear + cross(a.movingAngular, rA);
    if constexpr (!kOneSided) {
        velocity -= b.movingLinear + cross(b.movingAngular, rB);
    }
    float normalVelocity = dot(normal, velocity);

    // Normal row.
    Row& contact = contacts_[static_cast<std::size_t>(position)];
    points_[static_cast<std::size_t>(position)] = &point;
    float denominator = setUpJacobian(contact, normal, rA, rB, a, b, kOneSided) + step.cfm;
    contact.mass = step.relaxation / denominator;
    contact.invMass = denominator * step.invRelaxation;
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
            pushes_.push_back({position, positionImpulse, 0.0f});
        }
    }
    attach(contact, pair, kOneSided);
    contact.impulse = step.warmStart ? point.m_appliedImpulse * step.warmFactor : 0.0f;
    if (contact.impulse != 0) {
        applyRow<!kOneSided>(contact, contact.impulse);
    }

    // Friction row: along the sliding velocity, or any direction across the normal at rest.
    // The point keeps the direction the manifold's way round.
    Lanes lateral = velocity - normal * Lanes::splat(normalVelocity);
    float lateralSpeed2 = dot(lateral, lateral);
    if (lateralSpeed2 > SIMD_EPSILON) {
        float length = Lanes::squareRoot(lateralSpeed2);
        Lanes unit = lateral * Lanes::splat(1.0f / length);
        point.m_lateralFrictionDir1 = vector(pair.flipped ? -(unit) : unit);
    } else {
        btPlaneSpace1(point.m_normalWorldOnB, point.m_lateralFrictionDir1,
                      point.m_lateralFrictionDir2);
    }
    if (pair.anisotropic) {
        scaleFriction(pair.objectA, point.m_lateralFrictionDir1);
        scaleFriction(pair.objectB, point.m_lateralFrictionDir1);
    }
    Lanes direction = Lanes::load(point.m_lateralFrictionDir1);
    if (pair.flipped) {
        direction = -(direction);
    }

    Row& friction = frictions_[static_cast<std::size_t>(position)];
    denominator = setUpJacobian(friction, direction, rA, rB, a, b, kOneSided);
    friction.mass = step.relaxation / denominator;
    friction.invMass = denominator * step.invRelaxation;
    friction.cfm = 0;
    friction.friction = point.m_combinedFriction;
    // Friction rows see the step's forces but not its torques.
    float slide;
    if constexpr (kOneSided) {
        slide = dot(direction, a.movingLinear) + dot(friction.torqueA, a.angularVelocity);
    } else {
        slide =
            dot(direction, a.movingLinear - b.movingLinear) +
            (dot(friction.torqueA, a.angularVelocity) + dot(friction.torqueB, b.angularVelocity));
    }
    friction.rhs = -slide * friction.mass;
    // Bullet warm starts normal rows only; friction starts from nothing every step.
    friction.impulse = 0;
    attach(friction, pair, kOneSided);
}

// --- iterations ------------------------------------------------------------------------------

namespace {

using Run = RowSchedule::Run;

// Sweeps go run by run through the schedule's order. A run returns the largest velocity change
// of its rows; a sweep returns Bullet's residual, the square of its largest.

// Normal rows: impulses clamped to push only. `kSoft`: rows with softness (a global constraint
// force mixing); without, its terms are left out.
template <bool kSoft, bool kTwoSided, class Row>
float solveContacts(Row* rows, const Run& run) {
    float residual = 0;
    for (int i = run.begin; i < run.end; ++i) {
        Row& row = rows[i];
        float delta = row.rhs - rowVelocity<kTwoSided>(row) * row.mass;
        if constexpr (kSoft) {
            delta -= row.impulse * row.cfm;
        }
        float total = row.impulse + delta;
        if (total < 0) {
            delta = -row.impulse;
            total = 0;
        }
        row.impulse = total;
        applyRow<kTwoSided>(row, delta);
        residual = std::max(residual, std::fabs(delta * row.invMass));
    }
    return residual;
}

// Friction rows, each bounded by its normal row's impulse so far.
template <bool kTwoSided, class Row>
float solveFrictions(Row* rows, const Row* contacts, const Run& run) {
    float residual = 0;
    for (int i = run.begin; i < run.end; ++i) {
        float normalImpulse = contacts[i].impulse;
        if (normalImpulse <= 0) {
            continue;
        }
        Row& row = rows[i];
        float limit = row.friction * normalImpulse;
        float delta = row.rhs - rowVelocity<kTwoSided>(row) * row.mass;
        float total = row.impulse + delta;
        if (total < -limit) {
            delta = -limit - row.impulse;
            total = -limit;
        } else if (total > limit) {
            delta = limit - row.impulse;
            total = limit;
        }
        row.impulse = total;
        applyRow<kTwoSided>(row, delta);
        residual = std::max(residual, std::fabs(delta * row.invMass));
    }
    return residual;
}

template <class SolveRun>
float sweep(const RowSchedule& schedule, SolveRun&& solveRun) {
    float residual = 0;
    for (const Run& run : schedule.runs()) {
        residual = std::max(residual, solveRun(run));
    }
    return residual * residual;
}

template <bool kSoft, class Row>
float sweepContacts(Row* rows, const RowSchedule& schedule) {
    return sweep(schedule, [rows](const Run& run) {
        return run.twoSided ? solveContacts<kSoft, true>(rows, run)
                            : solveContacts<kSoft, false>(rows, run);
    });
}

template <class Row>
float sweepFrictions(Row* rows, const Row* contacts, const RowSchedule& schedule) {
    return sweep(schedule, [rows, contacts](const Run& run) {
        return run.twoSided ? solveFrictions<true>(rows, contacts, run)
                            : solveFrictions<false>(rows, contacts, run);
    });
}

} // namespace

template <class Lanes>
void ContactSolver<Lanes>::solveVelocities(const Step& step) {
    for (int iteration = 0; iteration < step.iterations; ++iteration) {
        // Every normal row first, then friction.
        float residual = step.cfm != 0 ? sweepContacts<true>(contacts_.data(), schedule_)
                                       : sweepContacts<false>(contacts_.data(), schedule_);
        residual =
            std::max(residual, sweepFrictions(frictions_.data(), contacts_.data(), schedule_));
        iterationsUsed_ = iteration + 1;
        residual_ = residual;
        if (residual <= step.residualThreshold) {
            break;
        }
    }
}

// Position correction of deep points through push and turn velocities, which move the bodies
// at write-back and are then forgotten.
template <class Lanes>
void ContactSolver<Lanes>::solvePushes(const Step& step) {
    if (pushes_.empty()) {
        return;
    }
    for (int iteration = 0; iteration < step.iterations; ++iteration) {
        float residual = 0;
        for (PushRow& push : pushes_) {
            const Row& row = contacts_[static_cast<std::size_t>(push.row)];
            float delta = push.rhs - push.impulse * row.cfm - pushVelocity(row) * row.mass;
            float total = push.impulse + delta;
            if (total < 0) {
                delta = -push.impulse;
                total = 0;
            }
            push.impulse = total;
            applyPush(row, delta);
            float change = delta * row.invMass;
            residual = std::max(residual, change * change);
        }
        if (residual <= step.residualThreshold) {
            break;
        }
    }
}

// --- write-back ------------------------------------------------------------------------------

template <class Lanes>
void ContactSolver<Lanes>::writeBack(const Step& step) {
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
            if (solved.push.anyNonZero() || solved.turn.anyNonZero()) {
                btTransformUtil::integrateTransform(
                    body->getWorldTransform(), vector(solved.push),
                    vector(solved.turn * Lanes::splat(step.turnErp)), step.dt, pose);
            }
            body->setWorldTransform(pose);
        }
        body->setLinearVelocity(vector(linear + state.forceImpulse));
        body->setAngularVelocity(vector(angular + state.torqueImpulse));
        body->setCompanionId(-1);
    }
}

template class ContactSolver<ScalarLanes>;
#if defined(__SSE2__)
template class ContactSolver<SseLanes>;
#endif

} // namespace engine::physics::detail
