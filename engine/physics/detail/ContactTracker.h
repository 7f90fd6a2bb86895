#pragma once

#include "engine/object/ObjectId.h"
#include "engine/physics/Contact.h"

#include <LinearMath/btVector3.h>
#include <compare>
#include <cstdint>
#include <vector>

class btPersistentManifold;

namespace engine::physics {
class Collider;
}

namespace engine::physics::detail {

// A pair of colliders (packed object ids, a < b) and whether one of them is a trigger.
struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool trigger = false;

    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

// A pair found touching in this step's contact manifolds, closer than a touching pair stops.
struct TouchingPair {
    PairKey key;
    const btPersistentManifold* manifold = nullptr;
    // Close enough to begin touching; a pair that is not only keeps touching.
    bool close = false;
    // The manifold's first body is side b.
    bool swapped = false;
    // Bodies of the two sides (none for static colliders) and their velocities before the step.
    object::ObjectId bodyA;
    object::ObjectId bodyB;
    btVector3 velocityA{0.0f, 0.0f, 0.0f};
    btVector3 velocityB{0.0f, 0.0f, 0.0f};
};

// Turns the set of touching pairs of each step into begin and end callbacks: a pair begins
// when it appears and ends when it has been missing for more than kGraceSteps steps in a row
// (Bullet drops and re-finds the points of resting convex pairs now and then), or at once when
// one of its colliders leaves the simulation. Each side of a pair hears its end only if it
// heard its begin.
class ContactTracker {
public:
    static constexpr int kGraceSteps = 1;

    ContactTracker();

    // Filled by the world after each step, in any order; update() consumes it.
    std::vector<TouchingPair>& candidates() { return candidates_; }
    // Compares the candidates with the pairs touching before and queues the callbacks; a
    // candidate that is not close begins nothing.
    void update();
    // Runs the queued callbacks (ends first, then begins).
    void dispatch();

    // `collider` leaves the simulation: its pairs end now, with callbacks when `notify`.
    void colliderLeaving(Collider& collider, bool notify);

    int touchingCount() const { return static_cast<int>(pairs_.size()); }
    void clear();

private:
    struct PairState {
        PairKey key;
        object::ObjectId bodyA;
        object::ObjectId bodyB;
        bool announcedA = false;
        bool announcedB = false;
        // Steps in a row the pair was not found touching.
        int missed = 0;
    };
    struct PairEvent {
        PairState pair;
        // Side a's view; collider pointers are filled in when it is delivered.
        Contact contact;
    };

    PairState* find(const PairKey& key);
    // The candidates' keys, as they came, are those of the last step.
    bool sameArrivalAsLastStep() const;
    // The sorted candidates name exactly the pairs touching so far.
    bool sameKeysAsTouching() const;
    void deliverBegin(const PairEvent& event);
    void deliverEnd(const PairState& pair, Collider& a, Collider& b);
    static void fillContact(const TouchingPair& touching, Contact& contact);

    std::vector<TouchingPair> candidates_;
    // Keys of the last sorted candidates in the order they came, and whether they named
    // exactly the touching pairs (nothing began, ended or went missing since).
    std::vector<PairKey> arrival_;
    bool steady_ = false;
    std::vector<PairState> pairs_; // sorted by key
    std::vector<PairState> merged_;
    std::vector<PairEvent> begins_;
    std::vector<PairState> ends_;
};

} // namespace engine::physics::detail
