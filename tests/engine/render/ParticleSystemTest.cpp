/*
 * Drives particle systems by hand and checks what comes out. Apart from the enable test, the tests
 * take a quiet system from makeSystem(), change the fields in question, then start it with play()
 * or add particles directly with emit(). Time moves through simulate() in chosen steps, so results
 * do not depend on the frame clock; two tests use frames() because the per-frame step is their
 * subject. Playing, emitting and being alive are separate states: a stopped system stays alive
 * while it has particles.
 */
#include "engine/render/ParticleSystem.h"

#include "RenderFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace engine::render {
namespace {

using math::Color;
using math::Vector3;

class ParticleSystemTest : public testing::RenderFixture {
protected:
    // A system that only plays when told, with a fixed seed and long-lived particles.
    ParticleSystem& makeSystem(const std::string& name = "fx", core::Transform* parent = nullptr) {
        core::SceneObject& object = world().createSceneObject(name, nullptr, parent);
        object.setActive(false); // configured before its enable step
        auto& system = object.addComponent<ParticleSystem>();
        system.playOnEnable = false;
        system.autoRandomSeed = false;
        system.randomSeed = 7;
        // With no rate, particles come just from bursts or emit(), and a life of 10 s outlasts the
        // tests that keep it, so the count equals the number emitted.
        system.emissionRate = 0.0f;
        system.startLifetime = 10.0f;
        system.looping = false;
        system.duration = 1.0f;
        object.setActive(true);
        return system;
    }

    // Steps of 1/8 s: exact in binary, so burst times fall where the table says.
    static constexpr float kStep = 0.125f;
};

TEST_F(ParticleSystemTest, BurstsEmitTheirCountsAtTheirTimes) {
    ParticleSystem& system = makeSystem();
    // The fields are time, count, cycles and interval. A step covers its start but not its end:
    // the fifth runs from 0.5 to 0.625 and catches the burst at 0.6, which makes 13. The ninth
    // lies past the duration of 1 s and adds nothing.
    system.bursts = {{0.0f, 5, 1, 0.01f}, {0.3f, 7, 1, 0.01f}, {0.6f, 1, 3, 0.125f}};
    system.play();
    // After each step: [0, .125) has the burst at 0; [.25, .375) the one at .3; the repeated
    // burst fires at .6, .725 and .85.
    const int expected[] = {5, 5, 12, 12, 13, 14, 15, 15, 15};
    for (int count : expected) {
        system.simulate(kStep);
        EXPECT_EQ(system.particleCount(), count) << "at " << system.time();
    }
}

TEST_F(ParticleSystemTest, RateEmitsParticlesPerSecond) {
    ParticleSystem& system = makeSystem();
    system.emissionRate = 10.0f;
    system.duration = 2.0f;
    system.play();
    for (int i = 0; i < 8; ++i) {
        // A step earns 10 x 0.125 = 1.25 particles, so the fraction must carry over; dropping it
        // would leave 8 after one second.
        system.simulate(kStep);
    }
    EXPECT_EQ(system.particleCount(), 10);
}

TEST_F(ParticleSystemTest, LoopingRepeatsCyclesAndANonLoopingSystemStopsAfterOne) {
    struct Case {
        bool looping;
        float lifetime;
        int countAfter2_5s;
        bool emitting;
        bool playing;
    };
    const Case cases[] = {
        {true, 10.0f, 9, true, true},   // bursts at 0, 1 and 2
        {false, 10.0f, 3, false, true}, // one burst; still playing while particles live
        {false, 0.5f, 0, false, false}, // its particles died: stopped by itself
        {true, 0.5f, 3, true, true},    // the burst at 2 is alive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.looping ? "looping" : "once");
        ParticleSystem& system = makeSystem();
        system.looping = c.looping;
        system.startLifetime = c.lifetime;
        system.bursts = {{0.0f, 3, 1, 0.01f}};
        system.play();
        // Twenty steps make 2.5 s: half way through the third cycle of a looping system, and well
        // past the end of a single one.
        for (int i = 0; i < 20; ++i) {
            system.simulate(kStep);
        }
        EXPECT_EQ(system.particleCount(), c.countAfter2_5s);
        EXPECT_EQ(system.isEmitting(), c.emitting);
        EXPECT_EQ(system.isPlaying(), c.playing);
        EXPECT_EQ(system.isAlive(), c.emitting || c.countAfter2_5s > 0);
    }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetimeFadingOnTheWay) {
    ParticleSystem& system = makeSystem();
    system.startLifetime = 1.0f;
    system.startSpeed = 0.0f;
    system.startColor = Color::red;
    system.endColor = Color::clear;
    system.startSize = 2.0f;
    system.endSizeMultiplier = 0.0f;
    // emit() works without play(), and simulate() ages the particles even though the system was
    // not started.
    system.emit(4);
    for (int i = 0; i < 4; ++i) {
        system.simulate(kStep);
    }
    ASSERT_EQ(system.particleCount(), 4);
    const Particle& p = system.particles()[0];
    EXPECT_FLOAT_EQ(p.age, 0.5f);
    // Half of the 1 s life is over, so the colour is midway from (1, 0, 0, 1) to (0, 0, 0, 0) and
    // the size is 2 x 0.5 = 1.
    EXPECT_TRUE(math::approximatelyEqual(p.color, Color(0.5f, 0, 0, 0.5f)));
    EXPECT_FLOAT_EQ(p.size, 1.0f);
    for (int i = 0; i < 3; ++i) {
        system.simulate(kStep);
    }
    // Still alive at age 0.875. The next step brings it to exactly 1, and reaching the lifetime is
    // enough to die.
    EXPECT_EQ(system.particleCount(), 4);
    system.simulate(kStep);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopEndsPlayingAndEmittingButKeepsLiveParticlesUnlessCleared) {
    ParticleSystem& system = makeSystem();
    system.looping = true;
    system.emissionRate = 8.0f;
    EXPECT_FALSE(system.isPlaying());
    system.play();
    EXPECT_TRUE(system.isPlaying());
    for (int i = 0; i < 4; ++i) {
        system.simulate(kStep);
    }
    system.play(); // already playing: the cycle goes on
    EXPECT_FLOAT_EQ(system.time(), 0.5f);
    ASSERT_EQ(system.particleCount(), 4);

    system.stop();
    EXPECT_FALSE(system.isPlaying());
    EXPECT_FALSE(system.isEmitting());
    EXPECT_TRUE(system.isAlive());
    system.simulate(kStep);
    EXPECT_EQ(system.particleCount(), 4); // no new ones

    // After a stop, play() begins a new cycle at 0, while the four old particles live on until the
    // clearing stop removes them.
    system.play();
    EXPECT_FLOAT_EQ(system.time(), 0.0f);
    system.stop(true, true);
    EXPECT_EQ(system.particleCount(), 0);
    EXPECT_FALSE(system.isAlive());
}

TEST_F(ParticleSystemTest, PlayOnEnableStartsItEveryTimeItIsEnabled) {
    // Built without makeSystem(), which would switch playOnEnable off. The object starts inactive
    // so that the bursts are in place when enabling plays the system.
    core::SceneObject& object = core::SceneObject::create("pooled");
    object.setActive(false);
    auto& system = object.addComponent<ParticleSystem>();
    system.bursts = {{0.0f, 4, 1, 0.01f}};
    system.emissionRate = 0.0f;
    EXPECT_FALSE(system.isPlaying());

    object.setActive(true);
    EXPECT_TRUE(system.isPlaying());
    frames(3); // the per-frame step advances it by the frame time
    EXPECT_NEAR(system.time(), 0.3f, 1e-5f);
    EXPECT_EQ(system.particleCount(), 4);

    // Disabling also clears the particles, so an object that is used again starts empty and at
    // time 0.
    object.setActive(false);
    EXPECT_FALSE(system.isPlaying());
    EXPECT_EQ(system.particleCount(), 0);
    object.setActive(true);
    EXPECT_TRUE(system.isPlaying());
    EXPECT_EQ(system.time(), 0.0f);
}

TEST_F(ParticleSystemTest, ChildSystemsPlayAndStopWithTheParent) {
    ParticleSystem& parent = makeSystem("parent");
    ParticleSystem& child = makeSystem("child", &parent.transform());
    ParticleSystem& grandchild = makeSystem("grandchild", &child.transform());
    parent.play(false);
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(child.isPlaying());
    parent.play();
    EXPECT_TRUE(child.isPlaying());
    EXPECT_TRUE(grandchild.isPlaying());
    // A stop reaches the systems below, not the one above.
    child.stop();
    EXPECT_TRUE(parent.isPlaying());
    EXPECT_FALSE(grandchild.isPlaying());
    grandchild.emit(1);
    EXPECT_TRUE(parent.isAlive());
    // Also clears the particle that the stopped grandchild holds; otherwise isAlive(true), which
    // looks at descendants too, would stay true.
    parent.stop(true, true);
    EXPECT_FALSE(parent.isAlive(true));
}

TEST_F(ParticleSystemTest, AFixedSeedReplaysTheSameParticles) {
    // Each run gets a new system, so no random state carries over. Simulating before the
    // comparison lets the random speeds show in the positions, which must match exactly.
    auto run = [&](std::uint32_t seed) {
        ParticleSystem& system = makeSystem();
        system.randomSeed = seed;
        system.shape = ParticleShape::Cone;
        system.startSpeed = {1.0f, 4.0f};
        system.startSize = {0.5f, 1.5f};
        system.startColor = {Color::red, Color::blue};
        system.bursts = {{0.0f, 20, 1, 0.01f}};
        system.play();
        system.simulate(kStep);
        system.simulate(kStep);
        std::vector<Vector3> positions;
        for (const Particle& p : system.particles()) {
            positions.push_back(p.position);
        }
        return positions;
    };
    const std::vector<Vector3> a = run(11);
    EXPECT_EQ(a.size(), 20u);
    EXPECT_EQ(a, run(11));
    EXPECT_NE(a, run(12));
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimNewParticles) {
    struct Case {
        ParticleShape shape;
        bool (*check)(const Particle&);
    };
    // The cone's limit of 0.9 sits just below the cosine of 25 degrees, about 0.906. The sphere
    // accepts a dot product of 0, which a particle born at the centre would have.
    const Case cases[] = {
        {ParticleShape::Point,
         [](const Particle& p) {
             return p.position == Vector3::zero;
         }},
        {ParticleShape::Sphere,
         [](const Particle& p) {
             return p.position.magnitude() <= 2.0f + 1e-4f &&
                    Vector3::dot(p.position, p.velocity) >= 0.0f;
         }},
        {ParticleShape::Hemisphere,
         [](const Particle& p) {
             return p.position.z >= 0.0f;
         }},
        {ParticleShape::Cone,
         [](const Particle& p) {
             // 25 degrees around +z from a disc in the xy plane.
             return p.position.z == 0.0f && p.velocity.normalized().z >= 0.9f;
         }},
        {ParticleShape::Box,
         [](const Particle& p) {
             return std::fabs(p.position.x) <= 0.5f && p.velocity.normalized() == Vector3::forward;
         }},
    };
    for (const Case& c : cases) {
        ParticleSystem& system = makeSystem();
        system.shape = c.shape;
        system.shapeRadius = 2.0f;
        system.emit(50);
        for (const Particle& p : system.particles()) {
            ASSERT_TRUE(c.check(p)) << static_cast<int>(c.shape);
        }
    }
}

TEST_F(ParticleSystemTest, MaxParticlesLimitsEmission) {
    ParticleSystem& system = makeSystem();
    system.setMaxParticles(5);
    system.emit(10);
    EXPECT_EQ(system.particleCount(), 5);
    // Lowering the limit drops the surplus live particles at once, without waiting for a step.
    system.setMaxParticles(2);
    EXPECT_EQ(system.particleCount(), 2);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDownInEitherSpace) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        ParticleSystem& system = makeSystem();
        system.transform().setEulerAngles({0, 0, 90}); // gravity must stay world-down
        system.simulationSpace = space;
        system.startSpeed = 0.0f;
        system.gravityModifier = 1.0f;
        system.emit(1);
        system.simulate(0.5f);
        // In local space the stored velocity follows the turned axes of the system, so it is
        // brought into world axes first. Half a second at 9.81 gives -4.905.
        const Vector3 velocity =
            system.particleToWorldMatrix().multiplyVector(system.particles()[0].velocity);
        EXPECT_TRUE(math::approximatelyEqual(velocity, {0, -9.81f * 0.5f, 0}, 1e-4f));
    }
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheSystemAndWorldParticlesStay) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        ParticleSystem& system = makeSystem();
        system.simulationSpace = space;
        system.shape = ParticleShape::Point;
        system.startSpeed = 0.0f;
        system.transform().setPosition({1, 2, 3});
        system.emit(1);
        system.transform().setPosition({5, 5, 5});
        // The matrix is read after the move: a local particle is carried along to (5, 5, 5), a
        // world one stays where it was born.
        const Vector3 world =
            system.particleToWorldMatrix().multiplyPoint3x4(system.particles()[0].position);
        const Vector3 expected =
            space == ParticleSimulationSpace::Local ? Vector3{5, 5, 5} : Vector3{1, 2, 3};
        EXPECT_TRUE(math::approximatelyEqual(world, expected));
    }
}

TEST_F(ParticleSystemTest, UnscaledTimeIgnoresTheTimeScale) {
    ParticleSystem& scaled = makeSystem();
    ParticleSystem& unscaled = makeSystem();
    unscaled.useUnscaledTime = true;
    scaled.looping = unscaled.looping = true;
    scaled.play();
    unscaled.play();
    // The scale is global, so the last line puts it back; EXPECT checks do not end the test, so
    // that line runs even after a failure. Two frames of 0.1 s give 0.2, or 0.1 when halved.
    time::Time::setTimeScale(0.5f);
    frames(2);
    EXPECT_NEAR(scaled.time(), 0.1f, 1e-5f);
    EXPECT_NEAR(unscaled.time(), 0.2f, 1e-5f);
    time::Time::setTimeScale(1.0f);
}

} // namespace
} // namespace engine::render
