/*
 * Groups the dynamic bodies into islands with a union-find and hands the awake islands to Bullet's
 * solver. build() tags bodies with their root element and lays them out island by island; solve()
 * then settles sleeping, files the contact manifolds under the same islands and solves each awake
 * one alone or in batches. An island tag is first a body's own element number and later its root,
 * while island indices count the roots in ascending order; islandOfRoot_ leads from root to index.
 * solve() reads the tags and ranges left by the latest build(), so build() has to run first in a
 * step.
 */
#include "engine/physics/detail/Islands.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btContactSolverInfo.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace engine::physics::detail {

namespace {

// The second body decides only when the first has no island: tags -1 and 4 give 4. The result is
// -1 when neither body belongs to one.
int manifoldIsland(const btPersistentManifold& manifold) {
    int island = manifold.getBody0()->getIslandTag();
    return island >= 0 ? island : manifold.getBody1()->getIslandTag();
}

// The solver gets a null pointer for an empty list, whatever data() would return for it.
template <class T>
T** dataOrNull(std::vector<T*>& list) {
    return list.empty() ? nullptr : list.data();
}

} // namespace

// The tags must be those build() leaves behind. A joint with no dynamic body yields -1, which
// equals no root, so solveIsland() passes it over.
int Islands::islandOf(const btTypedConstraint& constraint) {
    int island = constraint.getRigidBodyA().getIslandTag();
    return island >= 0 ? island : constraint.getRigidBodyB().getIslandTag();
}

// Starting room only: the lists grow as needed, and clearing them between steps keeps their
// storage.
Islands::Islands() {
    for (auto* list : {&bodies_, &islandBodies_, &batchBodies_}) {
        list->reserve(64);
    }
    for (auto* list :
         {&parent_, &islandOfRoot_, &islandRoot_, &bodyStart_, &manifoldStart_, &fill_}) {
        list->reserve(64);
    }
    manifolds_.reserve(256);
    islandManifolds_.reserve(256);
    batchManifolds_.reserve(256);
    batchConstraints_.reserve(32);
}

// Follows parents up to the root, the element that is its own parent, and points each visited
// element at its grandparent to shorten later walks. With the chain 0 -> 1 -> 2 -> 3, find(0) sets
// parent_[0] to 2, goes on from 2 and returns 3.
int Islands::find(int element) {
    while (element != parent_[static_cast<std::size_t>(element)]) {
        int& up = parent_[static_cast<std::size_t>(element)];
        up = parent_[static_cast<std::size_t>(up)];
        element = up;
    }
    return element;
}

// Both objects must be dynamic and already numbered by build(); a tag of -1 would index outside
// parent_.
void Islands::unite(btCollisionObject* a, btCollisionObject* b) {
    // Bullet's rule (the first root goes under the second), so that roots, and with them the
    // order islands are solved in, are Bullet's.
    int rootA = find(a->getIslandTag());
    int rootB = find(b->getIslandTag());
    if (rootA != rootB) {
        parent_[static_cast<std::size_t>(rootA)] = rootB;
    }
}

void Islands::build(btCollisionWorld& world, btPersistentManifold* const* predictive,
                    int predictiveCount, btTypedConstraint* const* constraints,
                    int constraintCount) {
    bodies_.clear();
    parent_.clear();
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (!object->isStaticOrKinematicObject()) {
            // Each dynamic body starts as an island of its own, with its tag as its index into
            // bodies_ and parent_. Static and kinematic objects get no element, so the joining
            // passes below must leave them out.
            object->setIslandTag(static_cast<int>(bodies_.size()));
            parent_.push_back(static_cast<int>(bodies_.size()));
            bodies_.push_back(object);
        }
        object->setCompanionId(-1);
        object->setHitFraction(1.0f);
    }

    // Bullet joins islands through every pair the broadphase tracks, touching or not.
    btOverlappingPairCache& pairs = *world.getPairCache();
    btBroadphasePair* pair = pairs.getOverlappingPairArrayPtr();
    for (int i = 0; i < pairs.getNumOverlappingPairs(); ++i, ++pair) {
        auto* a = static_cast<btCollisionObject*>(pair->m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair->m_pProxy1->m_clientObject);
        // mergesSimulationIslands() is false for static and kinematic objects and for those
        // without contact response. Otherwise a shared floor would fuse everything resting on it
        // into one island.
        if (a != nullptr && b != nullptr && a->mergesSimulationIslands() &&
            b->mergesSimulationIslands()) {
            unite(a, b);
        }
    }
    // A contact or joint between two dynamic bodies is filed under the island of its first body
    // alone, so both bodies have to end up in the same island.
    for (int i = 0; i < predictiveCount; ++i) {
        auto* a = const_cast<btCollisionObject*>(predictive[i]->getBody0());
        auto* b = const_cast<btCollisionObject*>(predictive[i]->getBody1());
        if (a != nullptr && b != nullptr && !a->isStaticOrKinematicObject() &&
            !b->isStaticOrKinematicObject()) {
            unite(a, b);
        }
    }
    for (int i = 0; i < constraintCount; ++i) {
        btTypedConstraint& constraint = *constraints[i];
        btRigidBody& a = constraint.getRigidBodyA();
        btRigidBody& b = constraint.getRigidBodyB();
        if (constraint.isEnabled() && !a.isStaticOrKinematicObject() &&
            !b.isStaticOrKinematicObject()) {
            unite(&a, &b);
        }
    }

    // The -1 is what makes manifoldIsland() and islandOf() turn to the other body.
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (object->isStaticOrKinematicObject()) {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        }
    }
    // Islands in order of their roots (Bullet sorts its elements by root); bodies of an
    // island in collision-object order.
    std::size_t count = bodies_.size();
    islandOfRoot_.assign(count, -1);
    islandRoot_.clear();
    // Going up through the elements numbers the roots in ascending order. Example: five bodies
    // with pairs 0-2 and 1-4 get the roots 2, 4, 2, 3, 4, so islandRoot_ is {2, 3, 4} and
    // islandOfRoot_ is {-1, -1, 0, 1, 2}. Tags can be overwritten here because find() reads only
    // parent_.
    for (std::size_t i = 0; i < count; ++i) {
        int root = find(static_cast<int>(i));
        bodies_[i]->setIslandTag(root);
        if (root == static_cast<int>(i)) {
            islandOfRoot_[i] = static_cast<int>(islandRoot_.size());
            islandRoot_.push_back(root);
        }
    }
    // Counting sort: sizes are counted one slot late, then summed into start offsets. The
    // example's sizes 2, 1, 2 become {0, 2, 3, 5}, and island i owns the range from bodyStart_[i]
    // up to bodyStart_[i + 1]. This needs its own pass, since a root may come after bodies that
    // belong to it and is not numbered until then.
    bodyStart_.assign(islandRoot_.size() + 1, 0);
    for (btCollisionObject* body : bodies_) {
        ++bodyStart_[static_cast<std::size_t>(
                         islandOfRoot_[static_cast<std::size_t>(body->getIslandTag())]) +
                     1];
    }
    for (std::size_t i = 1; i < bodyStart_.size(); ++i) {
        bodyStart_[i] += bodyStart_[i - 1];
    }
    // The next free slot of each island, kept apart so that bodyStart_ stays intact while bodies
    // are placed. The example ends up as bodies 0, 2, 3, 1, 4.
    fill_.assign(bodyStart_.begin(), bodyStart_.end() - 1);
    islandBodies_.resize(count);
    for (btCollisionObject* body : bodies_) {
        int island = islandOfRoot_[static_cast<std::size_t>(body->getIslandTag())];
        islandBodies_[static_cast<std::size_t>(fill_[static_cast<std::size_t>(island)]++)] = body;
    }
}

void Islands::solve(btCollisionWorld& world, btConstraintSolver& solver,
                    btTypedConstraint** constraints, int constraintCount,
                    const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    // Sleeping is settled first because collectManifolds() skips contacts between sleeping bodies
    // and may wake some bodies itself. The awake test below comes after both, so an island with
    // just one body woken by a kinematic one is solved in this step.
    updateSleeping();
    collectManifolds(world);
    batchBodies_.clear();
    batchManifolds_.clear();
    batchConstraints_.clear();
    for (std::size_t island = 0; island < islandRoot_.size(); ++island) {
        bool awake = false;
        for (int i = bodyStart_[island]; i < bodyStart_[island + 1] && !awake; ++i) {
            awake = islandBodies_[static_cast<std::size_t>(i)]->isActive();
        }
        if (awake) {
            solveIsland(static_cast<int>(island), solver, constraints, constraintCount, info,
                        debugDrawer, world);
        }
    }
    // Like Bullet, the last batch is handed over even when empty.
    flushBatch(solver, info, debugDrawer, world);
}

void Islands::updateSleeping() {
    for (std::size_t island = 0; island < islandRoot_.size(); ++island) {
        int begin = bodyStart_[island];
        int end = bodyStart_[island + 1];
        bool allSleepy = true;
        for (int i = begin; i < end && allSleepy; ++i) {
            int state = islandBodies_[static_cast<std::size_t>(i)]->getActivationState();
            // Every state but these two counts as ready to sleep, so a single active body, or one
            // that may never deactivate, keeps its whole island up.
            allSleepy = state != ACTIVE_TAG && state != DISABLE_DEACTIVATION;
        }
        for (int i = begin; i < end; ++i) {
            btCollisionObject& body = *islandBodies_[static_cast<std::size_t>(i)];
            if (allSleepy) {
                body.setActivationState(ISLAND_SLEEPING);
            } else if (body.getActivationState() == ISLAND_SLEEPING) {
                // The body takes part again but still counts as sleepy, so it does not by itself
                // keep the island awake in the next step.
                body.setActivationState(WANTS_DEACTIVATION);
                body.setDeactivationTime(0.0f);
            }
        }
    }
}

void Islands::collectManifolds(btCollisionWorld& world) {
    btDispatcher& dispatcher = *world.getDispatcher();
    bool skipEmpty = world.getDispatchInfo().m_deterministicOverlappingPairs;
    manifolds_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        // A manifold skipped here also wakes nothing, as the kinematic checks come later.
        if (skipEmpty && manifold->getNumContacts() == 0) {
            continue;
        }
        auto* a = const_cast<btCollisionObject*>(manifold->getBody0());
        auto* b = const_cast<btCollisionObject*>(manifold->getBody1());
        if (a->getActivationState() == ISLAND_SLEEPING &&
            b->getActivationState() == ISLAND_SLEEPING) {
            continue;
        }
        // Kinematic bodies join no island but wake what they touch.
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING &&
            a->hasContactResponse()) {
            b->activate();
        }
        if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING &&
            b->hasContactResponse()) {
            a->activate();
        }
        // Bullet's dispatcher refuses pairs where a body has no contact response or where neither
        // is dynamic. They may still have woken a body above.
        if (dispatcher.needsResponse(a, b)) {
            manifolds_.push_back(manifold);
        }
    }
    // Manifolds by island, in dispatcher order within each (Bullet sorts them instead).
    manifoldStart_.assign(islandRoot_.size() + 1, 0);
    for (btPersistentManifold* manifold : manifolds_) {
        if (int root = manifoldIsland(*manifold); root >= 0) {
            ++manifoldStart_[static_cast<std::size_t>(
                                 islandOfRoot_[static_cast<std::size_t>(root)]) +
                             1];
        }
    }
    for (std::size_t i = 1; i < manifoldStart_.size(); ++i) {
        manifoldStart_[i] += manifoldStart_[i - 1];
    }
    fill_.assign(manifoldStart_.begin(), manifoldStart_.end() - 1);
    islandManifolds_.resize(static_cast<std::size_t>(manifoldStart_.back()));
    // Must skip exactly the manifolds the counting loop skipped, since islandManifolds_ is sized
    // from those counts.
    for (btPersistentManifold* manifold : manifolds_) {
        if (int root = manifoldIsland(*manifold); root >= 0) {
            int island = islandOfRoot_[static_cast<std::size_t>(root)];
            islandManifolds_[static_cast<std::size_t>(fill_[static_cast<std::size_t>(island)]++)] =
                manifold;
        }
    }
}

void Islands::solveIsland(int island, btConstraintSolver& solver, btTypedConstraint** constraints,
                          int constraintCount, const btContactSolverInfo& info,
                          btIDebugDraw* debugDrawer, btCollisionWorld& world) {
    auto index = static_cast<std::size_t>(island);
    int root = islandRoot_[index];
    // These point into the shared arrays; nothing is copied unless the island is batched.
    btCollisionObject** bodies = islandBodies_.data() + bodyStart_[index];
    int bodyCount = bodyStart_[index + 1] - bodyStart_[index];
    int manifoldCount = manifoldStart_[index + 1] - manifoldStart_[index];
    btPersistentManifold** manifolds =
        manifoldCount > 0 ? islandManifolds_.data() + manifoldStart_[index] : nullptr;
    // The island's joints: a run of the sorted list.
    btTypedConstraint** joints = nullptr;
    int jointCount = 0;
    // Only the first match and the number of matches are kept, which is why the list has to be
    // sorted by island: with roots 2, 2, 5, island 5 gets the pointer to the third joint and a
    // count of 1. A foreign joint in between would be handed over in place of the last one.
    for (int i = 0; i < constraintCount; ++i) {
        if (islandOf(*constraints[i]) != root) {
            continue;
        }
        if (joints == nullptr) {
            joints = constraints + i;
        }
        ++jointCount;
    }
    if (info.m_minimumSolverBatchSize <= 1) {
        solver.solveGroup(bodies, bodyCount, manifolds, manifoldCount, joints, jointCount, info,
                          debugDrawer, world.getDispatcher());
        return;
    }
    batchBodies_.insert(batchBodies_.end(), bodies, bodies + bodyCount);
    batchManifolds_.insert(batchManifolds_.end(), manifolds, manifolds + manifoldCount);
    batchConstraints_.insert(batchConstraints_.end(), joints, joints + jointCount);
    // Joints and manifolds count towards the batch size, bodies do not, and an island is never
    // split. With a minimum of 10, islands of 6 and 4 wait, since 10 is not more than 10; the next
    // island with a contact or joint sends all three.
    if (static_cast<int>(batchConstraints_.size() + batchManifolds_.size()) >
        info.m_minimumSolverBatchSize) {
        flushBatch(solver, info, debugDrawer, world);
    }
}

void Islands::flushBatch(btConstraintSolver& solver, const btContactSolverInfo& info,
                         btIDebugDraw* debugDrawer, btCollisionWorld& world) {
    solver.solveGroup(dataOrNull(batchBodies_), static_cast<int>(batchBodies_.size()),
                      dataOrNull(batchManifolds_), static_cast<int>(batchManifolds_.size()),
                      dataOrNull(batchConstraints_), static_cast<int>(batchConstraints_.size()),
                      info, debugDrawer, world.getDispatcher());
    // Emptied so that the next batch does not hand the same islands over again.
    batchBodies_.clear();
    batchManifolds_.clear();
    batchConstraints_.clear();
}

} // namespace engine::physics::detail
