#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <memory>

namespace engine::physics::detail {

// A bare Bullet world of boxes on a static floor (its top at y = 0), stepped through our
// ConstraintSolver or through a plain btSequentialImpulseConstraintSolver. It lets the solver's
// tests set contacts up by hand, read their impulses and compare the two solvers on the same
// scene, in engine types only.
class ContactScene {
public:
    enum class Solver { Ours, Bullet };

    struct Box {
        math::Vector3 position;
        math::Quaternion rotation = math::Quaternion::identity;
        math::Vector3 size{1.0f, 1.0f, 1.0f};
        float mass = 1.0f; // 0: kinematic, moved by moveKinematic()
        math::Vector3 velocity;
        math::Vector3 angularVelocity;
        // Combined with the floor's 1 (Bullet multiplies them): the values at the floor.
        float friction = 0.5f;
        float restitution = 0.0f;
        float rollingFriction = 0.0f;
        math::Vector3 linearFactor{1.0f, 1.0f, 1.0f};
        math::Vector3 angularFactor{1.0f, 1.0f, 1.0f};
        math::Vector3 anisotropicFriction{1.0f, 1.0f, 1.0f}; // all ones: none
    };

    struct Pose {
        math::Vector3 position;
        math::Quaternion rotation;
        math::Vector3 velocity;
        math::Vector3 angularVelocity;
    };

    // Sums over the manifold points a body touches, as the last solve left them.
    struct Contacts {
        int points = 0;
        float normalImpulse = 0.0f;
        float frictionImpulse = 0.0f; // magnitudes
        float deepest = 0.0f;         // most negative distance
    };

    ContactScene();
    ~ContactScene();
    ContactScene(const ContactScene&) = delete;
    ContactScene& operator=(const ContactScene&) = delete;

    // Returns the body's index.
    int add(const Box& box);
    void setSolver(Solver solver);
    void setWarmStart(bool on);
    void setSplitImpulse(bool on);
    void setResidualThreshold(float threshold);
    void setIterations(int iterations);
    // Bullet's random row order, a mode our contact solver leaves to Bullet.
    void setRandomOrder(bool on);

    // A kinematic body's next pose; the step gives it the velocity of the move.
    void moveKinematic(int body, const math::Vector3& position);
    void step(float dt);

    Pose pose(int body) const;
    Contacts contacts(int body) const;
    // Groups our contact solver has solved so far, and its iterations in the last one.
    int contactSolverGroups() const;
    int lastIterations() const;

private:
    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
};

} // namespace engine::physics::detail
