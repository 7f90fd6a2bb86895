#pragma once

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Random.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/render/ParticleTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::render {

class Material;

// Emits and simulates camera-facing particles; drawn by the backend with `material`.
//
// A cycle lasts `duration` seconds; while emitting, `emissionRate` particles per second and
// the bursts of the cycle are emitted. A looping system starts the next cycle at once; a
// non-looping one stops emitting at the end of its cycle and stops playing once its last
// particle has died. Particles age, fall with gravity * gravityModifier, fade from their
// start colour to startColor * endColor and scale to startSize * endSizeMultiplier over
// their lifetime, and die when their age reaches their lifetime.
//
// The simulation advances in the per-frame step by the frame's game time (unscaled time when
// useUnscaledTime); simulate() advances it by hand. Particles live in a buffer of
// maxParticles entries allocated when the system is created or maxParticles changes, never
// while playing; particles beyond the limit are not emitted. Random values come from the
// system's own generator, seeded at every play() from randomSeed, or from the shared random
// source when autoRandomSeed is set.
class ParticleSystem : public core::Component {
public:
    CLIMB_REFLECTED(ParticleSystem);
    static constexpr int kExecutionOrder = 1000; // after game components moved things

    ParticleSystem() = default;
    ~ParticleSystem() override;

    // --- main settings
    float duration = 5.0f;
    bool looping = true;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxColor startColor;
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    // Starts playing (itself only) every time the component is enabled.
    bool playOnEnable = true;
    bool useUnscaledTime = false;
    bool autoRandomSeed = true;
    std::uint32_t randomSeed = 0;

    // --- emission
    float emissionRate = 10.0f; // particles per second
    std::vector<ParticleBurst> bursts;

    // --- shape
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;
    math::Vector3 shapeBoxSize{1.0f, 1.0f, 1.0f};

    // --- over lifetime
    math::Color endColor = math::Color::white; // multiplies the start colour at the end of life
    float endSizeMultiplier = 1.0f;

    object::Ref<Material> material;

    int maxParticles() const { return maxParticles_; }
    // Reallocates the buffer; live particles beyond the new limit are dropped.
    void setMaxParticles(int count);

    // --- playback
    // Starts emitting from the beginning of a cycle (nothing when already emitting). With
    // withChildren every particle system in the scene objects below plays too.
    void play(bool withChildren = true);
    // Stops emitting; live particles go on until they die, or vanish at once with clear.
    void stop(bool withChildren = true, bool clearParticles = false);
    // Removes every live particle.
    void clear(bool withChildren = true);
    // Emits `count` particles now, playing or not.
    void emit(int count);
    // Advances the simulation by `seconds` (as the per-frame step does).
    void simulate(float seconds);

    // Between play() and stop(), or the end of a non-looping system's last particle.
    bool isPlaying() const { return playing_; }
    // Emitting new particles (playing and within a cycle).
    bool isEmitting() const { return emitting_; }
    // Emitting, or with live particles (here or, withChildren, in a system below).
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Seconds into the current cycle.
    float time() const { return time_; }

    // Particle space to world: the transform's matrix for local simulation, identity for
    // world simulation.
    math::Matrix4x4 particleToWorldMatrix() const;

    // Systems on active scene objects that are enabled, in no particular order.
    static std::span<ParticleSystem* const> all();

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    template <class F>
    void forEachInHierarchy(bool withChildren, F&& action);
    void ensureBuffer();
    void emitBetween(float from, float to);
    void emitOne();
    void startPlaying();
    void removeFromRegistry();

    std::vector<Particle> particles_;
    int maxParticles_ = 1000;
    math::Random random_;
    float time_ = 0.0f;
    float emissionDebt_ = 0.0f;
    bool playing_ = false;
    bool emitting_ = false;
    std::size_t registryIndex_ = static_cast<std::size_t>(-1);
};

} // namespace engine::render
