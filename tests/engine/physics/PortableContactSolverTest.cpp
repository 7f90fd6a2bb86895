// The contact solver's portable lanes (plain C++, what builds without SSE2 run) against this
// build's own: the benchmark pile must come out the same to the bit, so that a phone plays the
// game the way the desktop build does.
#include "engine/physics/detail/WorldState.h"
#include "tests/engine/physics/BodyPile.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace engine::testing {
namespace {

// Every float of a body's state, as bits.
std::vector<std::uint32_t> stateBits(const BodyPile& pile) {
    std::vector<std::uint32_t> bits;
    for (const physics::Rigidbody* body : pile.bodies()) {
        math::Vector3 position = body->position();
        math::Quaternion rotation = body->rotation();
        math::Vector3 velocity = body->velocity();
        math::Vector3 spin = body->angularVelocity();
        for (float value :
             {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w,
              velocity.x, velocity.y, velocity.z, spin.x, spin.y, spin.z}) {
            bits.push_back(std::bit_cast<std::uint32_t>(value));
        }
    }
    return bits;
}

struct PileRun {
    std::vector<std::vector<std::uint32_t>> checkpoints;
    int contactGroups = 0;
    int sleeping = 0;
};

// The pile dropped and stepped for 6 s (tumbling, settling, falling asleep), its state taken
// every 50 steps.
PileRun runPile(bool portable) {
    BodyPile pile;
    physics::detail::ConstraintSolver& solver = pile.physics().state().solver();
    solver.setPortableContacts(portable);
    PileRun run;
    for (int step = 1; step <= 300; ++step) {
        pile.step();
        if (step % 50 == 0) {
            run.checkpoints.push_back(stateBits(pile));
        }
    }
    run.contactGroups = solver.contactGroups();
    run.sleeping = pile.sleeping();
    return run;
}

TEST(PortableContactSolver, PortableAndNativeLanesMoveThePileTheSameToTheBit) {
    PileRun native = runPile(false);
    PileRun portable = runPile(true);
    // Both really went through the contact solver, and the pile got to rest.
    EXPECT_GT(native.contactGroups, 100);
    EXPECT_EQ(portable.contactGroups, native.contactGroups);
    EXPECT_GT(native.sleeping, 30);
    ASSERT_EQ(portable.checkpoints.size(), native.checkpoints.size());
    for (std::size_t i = 0; i < native.checkpoints.size(); ++i) {
        EXPECT_EQ(portable.checkpoints[i], native.checkpoints[i])
            << "after " << (i + 1) * 50 << " steps";
    }
}

} // namespace
} // namespace engine::testing
