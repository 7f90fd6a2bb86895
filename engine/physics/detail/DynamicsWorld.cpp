#include "engine/physics/detail/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btTransformUtil.h>

namespace engine::physics::detail {

namespace {

// Bullet gives up on moving bounds this large (the body is taken out of the simulation with an
// error); such bodies go through its own update so that they get the same treatment.
constexpr btScalar kHugeBounds = 1e12f;

// The world-space half extents of a shape with half extents `half` in its own frame.
btVector3 rotatedExtent(const btMatrix3x3& basis, const btVector3& half) {
    btMatrix3x3 absolute = basis.absolute();
    return {absolute[0].dot(half), absolute[1].dot(half), absolute[2].dot(half)};
}

// Bullet's order of joints: by island, as its own quick sort leaves them.
struct ByIsland {
    bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const {
        return Islands::islandOf(*a) < Islands::islandOf(*b);
    }
};

} // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      broadphase_(*broadphase) {
    continuous_.reserve(64);
}

bool DynamicsWorld::continuous(const btRigidBody& body) const {
    return m_dispatchInfo.m_useContinuous && body.getCcdSquareMotionThreshold() != 0.0f;
}

// --- islands -------------------------------------------------------------------------------

void DynamicsWorld::calculateSimulationIslands() {
    if (!m_islandManager->getSplitIslands()) {
        btDiscreteDynamicsWorld::calculateSimulationIslands(); // never so in our worlds
        return;
    }
    islands_.build(*this, m_predictiveManifolds.size() > 0 ? &m_predictiveManifolds[0] : nullptr,
                   m_predictiveManifolds.size(),
                   m_constraints.size() > 0 ? &m_constraints[0] : nullptr, m_constraints.size());
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (!m_islandManager->getSplitIslands()) {
        btDiscreteDynamicsWorld::solveConstraints(solverInfo);
        return;
    }
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i) {
        m_sortedConstraints[i] = m_constraints[i];
    }
    m_sortedConstraints.quickSort(ByIsland{});
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    islands_.solve(*this, *m_constraintSolver,
                   m_sortedConstraints.size() > 0 ? &m_sortedConstraints[0] : nullptr,
                   m_sortedConstraints.size(), solverInfo, getDebugDrawer());
    m_constraintSolver->allSolved(solverInfo, getDebugDrawer());
}

// --- integration -----------------------------------------------------------------------------

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    // Bullet predicts every body's pose here, but only continuous collision uses the
    // prediction (swept bounds, predictive contacts, motion clamping); velocities are
    // integrated by the solver.
    continuous_.clear();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject()) {
            continue;
        }
        damp(body, timeStep);
        if (continuous(body) && body.isActive()) {
            body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
            continuous_.push_back(&body);
        }
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    if (m_predictiveManifolds.size() > 0) {
        releasePredictiveContacts();
    }
    if (!continuous_.empty()) {
        createPredictiveContactsInternal(continuous_.data(), static_cast<int>(continuous_.size()),
                                         timeStep);
    }
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep); // never on in our worlds
        return;
    }
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        body.setHitFraction(1.0f);
        if (!body.isActive() || body.isStaticOrKinematicObject()) {
            continue;
        }
        if (continuous(body)) {
            // Bullet's own step, which clamps the motion at the first hit of a sweep.
            integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
            continue;
        }
        btTransform next;
        btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                            body.getAngularVelocity(), timeStep, next);
        moveTo(body, next);
    }
}

void DynamicsWorld::moveTo(btRigidBody& body, const btTransform& pose) {
    // Bullet's proceedToTransform for a dynamic body, except that a body whose inertia is the
    // same about every axis (spheres, cubes) keeps its world inertia: turning changes nothing.
    body.setInterpolationWorldTransform(pose);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    body.setWorldTransform(pose);
    const btVector3& inertia = body.getInvInertiaDiagLocal();
    if (inertia.x() != inertia.y() || inertia.y() != inertia.z()) {
        body.updateInertiaTensor();
    }
}

void DynamicsWorld::damp(btRigidBody& body, btScalar timeStep) {
    // Bullet's damping, v *= (1 - d)^dt, with the power computed once per value; our bodies
    // never use Bullet's additional damping.
    btScalar linear = dampingFactor(body.getLinearDamping(), timeStep);
    btScalar angular = dampingFactor(body.getAngularDamping(), timeStep);
    if (linear != 1.0f) {
        body.setLinearVelocity(body.getLinearVelocity() * linear);
    }
    if (angular != 1.0f) {
        body.setAngularVelocity(body.getAngularVelocity() * angular);
    }
}

btScalar DynamicsWorld::dampingFactor(btScalar damping, btScalar timeStep) {
    if (damping == 0.0f) {
        return 1.0f;
    }
    for (const DampingFactor& known : dampingFactors_) {
        if (known.damping == damping && known.step == timeStep) {
            return known.factor;
        }
    }
    DampingFactor& slot = dampingFactors_[nextDampingFactor_];
    nextDampingFactor_ = (nextDampingFactor_ + 1) % dampingFactors_.size();
    slot = {damping, timeStep, btPow(1.0f - damping, timeStep)};
    return slot.factor;
}

// --- bounds ----------------------------------------------------------------------------------

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        if (m_forceUpdateAllAabbs || object.isActive()) {
            refreshBounds(object);
        }
    }
}

void DynamicsWorld::refreshBounds(btCollisionObject& object) {
    if (object.getBroadphaseHandle() == nullptr) {
        return; // not in the world yet
    }
    const btRigidBody* body = btRigidBody::upcast(&object);
    if (body == nullptr || (continuous(*body) && !body->isStaticOrKinematicObject())) {
        // Continuous collision sweeps the bounds over the predicted motion: Bullet's update.
        updateSingleAabb(&object);
        return;
    }
    btVector3 low;
    btVector3 high;
    bodyBounds(object, low, high);
    if ((high - low).length2() >= kHugeBounds) {
        updateSingleAabb(&object);
        return;
    }
    moveProxy(object, low, high);
}

void DynamicsWorld::bodyBounds(const btCollisionObject& object, btVector3& low, btVector3& high) {
    const btTransform& pose = object.getWorldTransform();
    const btCollisionShape& shape = *object.getCollisionShape();
    // Like Bullet: room for contacts that are not touching yet.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    btVector3 extent;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
        const auto& box = static_cast<const btBoxShape&>(shape);
        btScalar margin = box.getMarginNV();
        extent = rotatedExtent(pose.getBasis(), box.getHalfExtentsWithoutMargin() +
                                                    btVector3(margin, margin, margin));
        break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        // Exact: the segment's extent plus the radius (Bullet bounds the capsule's box).
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btScalar radius = capsule.getRadius();
        btVector3 axis = pose.getBasis().getColumn(capsule.getUpAxis()).absolute();
        extent = axis * capsule.getHalfHeight() + btVector3(radius, radius, radius);
        break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
        btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
        extent = btVector3(radius, radius, radius);
        break;
    }
    default:
        shape.getAabb(pose, low, high);
        low -= threshold;
        high += threshold;
        return;
    }
    extent += threshold;
    low = pose.getOrigin() - extent;
    high = pose.getOrigin() + extent;
}

void DynamicsWorld::moveProxy(btCollisionObject& object, const btVector3& low,
                              const btVector3& high) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    const btDbvtVolume& fattened = proxy->leaf->volume;
    if (fattened.Contain(btDbvtVolume::FromMM(low, high))) {
        // The broadphase would keep its tree and pairs as they are. Its own copy of the bounds
        // becomes the fattened box: when a proxy left alone moves to the tree of resting
        // proxies, that copy is what it is filed under, and it must still hold the body.
        proxy->m_aabbMin = fattened.Mins();
        proxy->m_aabbMax = fattened.Maxs();
        return;
    }
    if (proxy->stage == btDbvtBroadphase::STAGECOUNT) {
        // Back from the resting tree: give it the room Bullet gives a moving proxy.
        btVector3 margin(gDbvtMargin, gDbvtMargin, gDbvtMargin);
        broadphase_.setAabb(proxy, low - margin, high + margin, m_dispatcher1);
        return;
    }
    broadphase_.setAabb(proxy, low, high, m_dispatcher1);
}

} // namespace engine::physics::detail
