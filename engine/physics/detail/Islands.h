#pragma once

#include <vector>

class btCollisionObject;
class btCollisionWorld;
class btConstraintSolver;
class btIDebugDraw;
class btPersistentManifold;
class btTypedConstraint;
struct btContactSolverInfo;

namespace engine::physics::detail {

// The simulation islands of a step, with Bullet's rules and order but without its sorting:
// dynamic bodies are joined by every pair the broadphase tracks between two of them, by
// predictive contacts and by enabled joints; an island whose bodies all want to sleep falls
// asleep, one with an awake body wakes the rest; the awake islands go to the solver in
// Bullet's order (by island id) and batches, each with its manifolds and joints.
class Islands {
public:
    Islands();

    // The island of a joint: its first body's, or the second's when the first is static.
    static int islandOf(const btTypedConstraint& constraint);

    // Joins the islands and tags each object with its island (static and kinematic: -1).
    void build(btCollisionWorld& world, btPersistentManifold* const* predictive,
               int predictiveCount, btTypedConstraint* const* constraints, int constraintCount);
    // Applies the sleeping rules and solves the awake islands, batched up to the solver info's
    // minimum batch size. `constraints` are sorted by island.
    void solve(btCollisionWorld& world, btConstraintSolver& solver, btTypedConstraint** constraints,
               int constraintCount, const btContactSolverInfo& info, btIDebugDraw* debugDrawer);

private:
    int find(int element);
    void unite(btCollisionObject* a, btCollisionObject* b);
    void updateSleeping();
    void collectManifolds(btCollisionWorld& world);
    void solveIsland(int island, btConstraintSolver& solver, btTypedConstraint** constraints,
                     int constraintCount, const btContactSolverInfo& info,
                     btIDebugDraw* debugDrawer, btCollisionWorld& world);
    void flushBatch(btConstraintSolver& solver, const btContactSolverInfo& info,
                    btIDebugDraw* debugDrawer, btCollisionWorld& world);

    // Union-find over the dynamic bodies, in collision-object order.
    std::vector<btCollisionObject*> bodies_;
    std::vector<int> parent_;
    // Islands in order of their root element: island index per root, and for each island
    // the range of its bodies and manifolds.
    std::vector<int> islandOfRoot_;
    std::vector<int> islandRoot_;
    std::vector<int> bodyStart_;
    std::vector<btCollisionObject*> islandBodies_;
    std::vector<int> manifoldStart_;
    std::vector<btPersistentManifold*> manifolds_;
    std::vector<btPersistentManifold*> islandManifolds_;
    std::vector<int> fill_;
    // The solver batch being gathered.
    std::vector<btCollisionObject*> batchBodies_;
    std::vector<btPersistentManifold*> batchManifolds_;
    std::vector<btTypedConstraint*> batchConstraints_;
};

} // namespace engine::physics::detail
