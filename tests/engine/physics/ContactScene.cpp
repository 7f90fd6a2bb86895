/*
 * Builds a small Bullet world by hand, steps it, and reads poses and contact impulses back in
 * engine types. The Bullet objects sit together in one hidden struct, and callers name a body by
 * its index in a vector that only grows, so an index stays good for the life of the scene. Solver
 * settings are written into the world's solver info, which the world hands to whichever solver is
 * chosen, so they can change between steps. Contact sums come from the dispatcher's manifolds and
 * therefore describe the last step taken.
 */
#include "ContactScene.h"

#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/ConstraintSolver.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::physics::detail {

// Member order matters here. The world is given raw pointers to the configuration, dispatcher,
// broadphase and solver, so these are declared before it and outlive it.
struct ContactScene::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    ConstraintSolver ours;
    btSequentialImpulseConstraintSolver plain;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &ours, &configuration};
    // Half extents: a 20 x 1 x 20 slab. Its centre is set at y = -0.5 below, which brings the top
    // to -0.5 + 0.5 = 0.
    btBoxShape floorShape{btVector3(10.0f, 0.5f, 10.0f)};
    btCollisionObject floor;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    // Declared after the shapes, so the bodies are destroyed first, while the shapes they point to
    // still exist. The world also holds raw pointers to the bodies; owning each through a
    // unique_ptr keeps its address fixed when the vector reallocates.
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    Bullet() {
        world.setGravity({0.0f, -9.81f, 0.0f});
        floor.setCollisionShape(&floorShape);
        floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), {0.0f, -0.5f, 0.0f}));
        // Bullet multiplies the two sides' values (rolling friction: each side's by the other's
        // friction): the boxes' own are what their contacts with the floor get.
        floor.setFriction(1.0f);
        floor.setRestitution(1.0f);
        world.addCollisionObject(&floor);
    }

    // The bodies and the floor are declared after the world and so would be destroyed before it.
    // Taking them out first keeps the world from holding pointers to dead objects while it is torn
    // down.
    ~Bullet() {
        for (auto& body : bodies) {
            world.removeRigidBody(body.get());
        }
        world.removeCollisionObject(&floor);
    }

    btRigidBody& body(int index) const { return *bodies[static_cast<std::size_t>(index)]; }
};

ContactScene::ContactScene() : bullet_(std::make_unique<Bullet>()) {}

ContactScene::~ContactScene() = default;

int ContactScene::add(const Box& box) {
    // Bullet's box takes half extents, so a size of 1 becomes 0.5 on each axis.
    auto& shape = bullet_->shapes.emplace_back(std::make_unique<btBoxShape>(toBt(box.size * 0.5f)));
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    // For mass 0 the inertia stays zero, which Bullet reads as a body that no impulse can turn.
    if (box.mass > 0.0f) {
        shape->calculateLocalInertia(box.mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(box.mass, nullptr, shape.get(), inertia);
    auto& body = bullet_->bodies.emplace_back(std::make_unique<btRigidBody>(info));
    body->setWorldTransform(toBt(box.rotation, box.position));
    // Bullet works out a kinematic body's velocity from the interpolation transform to the current
    // one. There is no motion state to set either, so without this line a box placed at y = 2
    // would seem to have come from the origin, at 100 units a second over a 0.02 s step.
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setFriction(box.friction);
    body->setRestitution(box.restitution);
    body->setRollingFriction(box.rollingFriction);
    body->setLinearFactor(toBt(box.linearFactor));
    body->setAngularFactor(toBt(box.angularFactor));
    if (box.anisotropicFriction.x != 1.0f || box.anisotropicFriction.y != 1.0f ||
        box.anisotropicFriction.z != 1.0f) {
        body->setAnisotropicFriction(toBt(box.anisotropicFriction));
    }
    // Sets the flags before the body is added, since Bullet picks the collision group and decides
    // about gravity on entry. Deactivation is off because a sleeping kinematic body would no
    // longer get a velocity from its moves. The box's own velocities are ignored in this branch.
    if (box.mass <= 0.0f) {
        body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setLinearVelocity(toBt(box.velocity));
        body->setAngularVelocity(toBt(box.angularVelocity));
    }
    bullet_->world.addRigidBody(body.get());
    return static_cast<int>(bullet_->bodies.size()) - 1;
}

// Both solvers live as long as the scene, so only the world's pointer changes: bodies and contact
// points survive a switch in mid-run.
void ContactScene::setSolver(Solver solver) {
    btConstraintSolver* chosen =
        solver == Solver::Ours ? static_cast<btConstraintSolver*>(&bullet_->ours) : &bullet_->plain;
    bullet_->world.setConstraintSolver(chosen);
}

void ContactScene::setWarmStart(bool on) {
    int& mode = bullet_->world.getSolverInfo().m_solverMode;
    // Sets or clears this one bit and leaves the others, so a random order chosen earlier
    // survives.
    mode = on ? mode | SOLVER_USE_WARMSTARTING : mode & ~SOLVER_USE_WARMSTARTING;
}

void ContactScene::setSplitImpulse(bool on) {
    bullet_->world.getSolverInfo().m_splitImpulse = on ? 1 : 0;
}

// Bullet stops iterating once a pass's squared residual is at or below this value, which makes
// setIterations() an upper limit.
void ContactScene::setResidualThreshold(float threshold) {
    bullet_->world.getSolverInfo().m_leastSquaresResidualThreshold = threshold;
}

void ContactScene::setIterations(int iterations) {
    bullet_->world.getSolverInfo().m_numIterations = iterations;
}

void ContactScene::setRandomOrder(bool on) {
    int& mode = bullet_->world.getSolverInfo().m_solverMode;
    mode = on ? mode | SOLVER_RANDMIZE_ORDER : mode & ~SOLVER_RANDMIZE_ORDER;
}

// Changes the position and keeps the rotation. The interpolation transform stays at the old place,
// so the next step sees the move: 0.1 units over 0.02 s gives 5 units a second. A further step
// without a call gives zero.
void ContactScene::moveKinematic(int body, const math::Vector3& position) {
    btRigidBody& moved = bullet_->body(body);
    btTransform pose = moved.getWorldTransform();
    pose.setOrigin(toBt(position));
    moved.setWorldTransform(pose);
}

void ContactScene::step(float dt) {
    // With no substeps allowed, Bullet takes a single step of exactly dt and carries no leftover
    // time into the next call.
    bullet_->world.stepSimulation(dt, 0, dt);
}

ContactScene::Pose ContactScene::pose(int body) const {
    const btRigidBody& read = bullet_->body(body);
    return {fromBt(read.getWorldTransform().getOrigin()),
            fromBt(read.getWorldTransform().getRotation()), fromBt(read.getLinearVelocity()),
            fromBt(read.getAngularVelocity())};
}

ContactScene::Contacts ContactScene::contacts(int body) const {
    const btCollisionObject* object = &bullet_->body(body);
    Contacts result;
    btDispatcher& dispatcher = bullet_->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // Bullet decides which body of a pair comes first, so both sides are checked. A contact
        // between two boxes is counted for whichever of them is asked about.
        if (manifold->getBody0() != object && manifold->getBody1() != object) {
            continue;
        }
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            ++result.points;
            result.normalImpulse += point.m_appliedImpulse;
            // Lateral impulses are signed, so magnitudes are added: 2 and -2 give 4, not 0. Only
            // the first friction direction is counted.
            result.frictionImpulse += std::fabs(point.m_appliedImpulseLateral1);
            // Starts from 0, so points still apart don't count: distances of 0.02 and -0.01 give
            // -0.01.
            result.deepest = std::min(result.deepest, point.getDistance());
        }
    }
    return result;
}

// Read from our solver whichever one is chosen, so the count stands still while the plain solver
// runs.
int ContactScene::contactSolverGroups() const {
    return bullet_->ours.contactGroups();
}

int ContactScene::lastIterations() const {
    return bullet_->ours.lastContactIterations();
}

} // namespace engine::physics::detail
