#pragma once

#include "engine/physics/detail/RowSchedule.h"
#include "engine/physics/detail/ScalarLanes.h"
#include "engine/physics/detail/SseLanes.h"

#include <LinearMath/btScalar.h>
#include <vector>

class btCollisionObject;
class btManifoldPoint;
class btPersistentManifold;
class btRigidBody;
struct btContactSolverInfo;

namespace engine::physics::detail {

// Sequential impulses for a group of bodies held by contacts alone, with the model of Bullet's
// solver in its default mode: one normal row (warm started from the point's impulse) and one
// friction row per manifold point, split-impulse position rows for deep points, and the same
// early stop. The rows are compact four-lane records set up in one pass per point and solved
// inline, which costs a fraction of Bullet's general constraint rows. They are stored in the
// order of a RowSchedule, which interleaves the rows of separate bodies and gives the same
// results as Bullet's order.
//
// `Lanes` is the four-lane vector the rows are worked in: SseLanes on x86, ScalarLanes (the
// same operations in plain C++) elsewhere. The two give the same results to the bit.
template <class Lanes>
class ContactSolver {
public:
    ContactSolver();
    ~ContactSolver();
    ContactSolver(const ContactSolver&) = delete;
    ContactSolver& operator=(const ContactSolver&) = delete;

    // Solves the group and writes impulses into the manifold points and velocities (and
    // split-impulse corrections) into the bodies. Returns false when the group asks for
    // something this solver does not model (a solver mode other than warm starting, rolling
    // friction, per-point softness, friction anchors): then it has changed nothing that Bullet's
    // own set-up does not rewrite, and the caller solves the group with Bullet's solver.
    bool solve(btCollisionObject** objects, int objectCount, btPersistentManifold** manifolds,
               int manifoldCount, const btContactSolverInfo& info);

    // The last solve: iterations of the velocity rows it ran and their final residual.
    int iterationsUsed() const { return iterationsUsed_; }
    btScalar residual() const { return residual_; }

    // Whether the solver models the settings of `info` at all (checked by solve()).
    static bool modelsSettings(const btContactSolverInfo& info);

    // The solver's records, defined with its code.
    struct Body;
    struct BodyState;
    struct Row;
    struct PushRow;

private:
    struct Step;
    struct Pair;

    int addBody(btRigidBody& body, const Step& step, bool gyroscopic);
    int fixedBody();
    int bodyOf(btCollisionObject& object, const Step& step);
    bool addManifold(btPersistentManifold& manifold, const Step& step);
    void setUpRows(const Step& step);
    template <bool kOneSided>
    void addPoint(const Pair& pair, btManifoldPoint& point, const Step& step, int position);
    void attach(Row& row, const Pair& pair, bool oneSided);
    void solveVelocities(const Step& step);
    void solvePushes(const Step& step);
    void writeBack(const Step& step);
    void abandon();
    void clear();

    std::vector<Body> bodies_;
    std::vector<BodyState> states_;
    std::vector<Row> contacts_;
    std::vector<Row> frictions_;
    std::vector<btManifoldPoint*> points_;
    std::vector<PushRow> pushes_;
    std::vector<Pair> pairs_; // manifolds with rows, in the group's order
    RowSchedule schedule_;    // the sweeps' order of the rows
    int fixed_ = -1;
    int iterationsUsed_ = 0;
    btScalar residual_ = 0;
};

extern template class ContactSolver<ScalarLanes>;
#if defined(__SSE2__)
extern template class ContactSolver<SseLanes>;
// The lanes this platform's world solves its contacts in.
using NativeLanes = SseLanes;
#else
using NativeLanes = ScalarLanes;
#endif

} // namespace engine::physics::detail
