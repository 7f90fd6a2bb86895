/*
 * Runs particle systems on the CPU, from emission to death. Enabling a system lists it in a shared
 * registry and may start it; each update then calls simulate, which first ages and moves the live
 * particles and afterwards emits those due in the elapsed time, through emitBetween, emit and
 * emitOne. Two flags steer this: emitting_ says new particles are still due, while playing_ also
 * covers the last ones of a finished cycle. Playback calls reach a whole hierarchy by walking
 * scene objects.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

using math::Color;
using math::Vector3;

namespace {

constexpr float kGravity = 9.81f;
// Equals the initial value of registryIndex_ in the header, so a new system counts as unlisted.
constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
// Floor for the cycle length: with a duration of 0, the wrap loop in simulate would subtract
// nothing and never end.
constexpr float kShortestCycle = 1e-3f;

// Holds plain pointers and owns nothing, so each system must take itself out before it dies. The
// function-local static is built on first use, whatever the order of static initialisation.
std::vector<ParticleSystem*>& registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Depth first: the systems on this object, then each child's subtree. The starting system gets no
// special treatment; it is met in its object's component list, and so are other systems on the
// same object.
template <class F>
void visitSystems(core::Transform& transform, F& action) {
    for (core::Component* component : transform.sceneObject().components()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(component)) {
            action(*system);
        }
    }
    for (core::Transform* child : transform.children()) {
        visitSystems(*child, action);
    }
}

} // namespace

// Covers a system destroyed while still listed; after onDisable this does nothing.
ParticleSystem::~ParticleSystem() {
    removeFromRegistry();
}

template <class F>
void ParticleSystem::forEachInHierarchy(bool withChildren, F&& action) {
    if (withChildren) {
        visitSystems(transform(), action);
    } else {
        action(*this);
    }
}

// A negative count becomes 0. Shrinking cuts the tail of the buffer, which is not strictly the
// newest particles, because deaths move the last one forward.
void ParticleSystem::setMaxParticles(int count) {
    maxParticles_ = std::max(count, 0);
    if (particles_.size() > static_cast<std::size_t>(maxParticles_)) {
        particles_.resize(static_cast<std::size_t>(maxParticles_));
    }
    ensureBuffer();
}

void ParticleSystem::ensureBuffer() {
    if (particles_.capacity() < static_cast<std::size_t>(maxParticles_)) {
        particles_.reserve(static_cast<std::size_t>(maxParticles_));
    }
}

// Tests emitting_, not playing_, so a non-looping system past its cycle can restart while old
// particles are still flying; those are kept.
void ParticleSystem::startPlaying() {
    if (emitting_ || !isActiveAndEnabled()) {
        return;
    }
    ensureBuffer();
    // A fixed randomSeed repeats the same sequence of draws on each start.
    random_.seed(autoRandomSeed ? math::Random::shared().nextUInt() : randomSeed);
    time_ = 0.0f;
    emissionDebt_ = 0.0f;
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::play(bool withChildren) {
    forEachInHierarchy(withChildren, [](ParticleSystem& system) { system.startPlaying(); });
}

void ParticleSystem::stop(bool withChildren, bool clearParticles) {
    forEachInHierarchy(withChildren, [clearParticles](ParticleSystem& system) {
        // Particles left alive still move, because onUpdate also runs simulate while the buffer is
        // not empty.
        system.playing_ = false;
        system.emitting_ = false;
        if (clearParticles) {
            system.particles_.clear();
        }
    });
}

void ParticleSystem::clear(bool withChildren) {
    forEachInHierarchy(withChildren, [](ParticleSystem& system) { system.particles_.clear(); });
}

bool ParticleSystem::isAlive(bool withChildren) const {
    bool alive = false;
    auto check = [&alive](ParticleSystem& system) {
        alive = alive || system.emitting_ || !system.particles_.empty();
    };
    if (withChildren) {
        visitSystems(transform(), check);
    } else {
        // The cast only fits the signature check shares with visitSystems; check writes nothing to
        // the system.
        check(const_cast<ParticleSystem&>(*this));
    }
    return alive;
}

void ParticleSystem::emit(int count) {
    ensureBuffer();
    for (int i = 0; i < count; ++i) {
        emitOne();
    }
}

void ParticleSystem::emitOne() {
    // A particle over the limit is dropped, not postponed: emitBetween has already taken it off
    // the debt.
    if (particles_.size() >= static_cast<std::size_t>(maxParticles_)) {
        return;
    }
    Vector3 position;
    Vector3 direction = Vector3::forward;
    switch (shape) {
    case ParticleShape::Point:
        direction = random_.onUnitSphere();
        break;
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
        position = random_.insideUnitSphere() * shapeRadius;
        if (shape == ParticleShape::Hemisphere) {
            position.z = std::fabs(position.z);
        }
        direction = position.normalized();
        // With a shapeRadius of 0 the position is the centre, which has no outward direction, so
        // forward stands in.
        if (direction == Vector3::zero) {
            direction = Vector3::forward;
        }
        break;
    }
    case ParticleShape::Cone: {
        const math::Vector2 disc = random_.insideUnitCircle();
        position = Vector3{disc.x * shapeRadius, disc.y * shapeRadius, 0.0f};
        // The clamp stops short of 90 degrees, where the tangent blows up. Tilt grows with
        // distance from the axis: at 25 degrees the tangent is about 0.466, so a particle on the
        // rim leans 25 degrees and one halfway out about 13.
        const float spread = std::tan(math::kDeg2Rad * std::clamp(shapeAngle, 0.0f, 89.0f));
        direction = Vector3{disc.x * spread, disc.y * spread, 1.0f}.normalized();
        break;
    }
    case ParticleShape::Box:
        position = Vector3{random_.range(-0.5f, 0.5f) * shapeBoxSize.x,
                           random_.range(-0.5f, 0.5f) * shapeBoxSize.y,
                           random_.range(-0.5f, 0.5f) * shapeBoxSize.z};
        break;
    }
    Particle p;
    const float speed = startSpeed.evaluate(random_);
    p.lifetime = startLifetime.evaluate(random_);
    p.startSize = p.size = startSize.evaluate(random_);
    p.startColor = p.color = startColor.evaluate(random_);
    // World particles take the transform into account once, here; Local ones get it at draw time
    // through particleToWorldMatrix.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().transformPoint(position);
        p.velocity = transform().transformDirection(direction) * speed;
    } else {
        p.position = position;
        p.velocity = direction * speed;
    }
    if (p.lifetime > 0.0f) {
        particles_.push_back(p);
    }
}

// Emits what falls in [from, to) of one cycle. The debt carries fractions between steps: at 10 per
// second, steps of 0.016 s add 0.16 each, so the seventh reaches 1.12, emits one particle and
// keeps 0.12.
void ParticleSystem::emitBetween(float from, float to) {
    if (to <= from) {
        return;
    }
    emissionDebt_ += std::max(emissionRate, 0.0f) * (to - from);
    const auto due = static_cast<int>(emissionDebt_);
    emissionDebt_ -= static_cast<float>(due);
    emit(due);
    for (const ParticleBurst& burst : bursts) {
        for (int k = 0; k < std::max(burst.cycles, 1); ++k) {
            const float at = burst.time + static_cast<float>(k) * burst.interval;
            // The half-open window makes a burst on the border of two steps fire once, in the
            // later step. A burst timed at or after the cycle's end never fires, since simulate
            // passes no window beyond it.
            if (at >= from && at < to) {
                emit(burst.count);
            }
        }
    }
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    // Age, move and fade the live particles; the dead leave by swapping with the last one.
    Vector3 gravity = Vector3{0.0f, -kGravity * gravityModifier, 0.0f};
    // Gravity points down in the world, but local velocities are in the transform's space, so it
    // is turned into that space first.
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f) {
        gravity = transform().inverseTransformDirection(gravity);
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            // The index stays put because the particle moved into this slot has not been stepped
            // yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        const float t = p.normalizedAge();
        p.color = p.startColor * Color::lerp(Color::white, endColor, t);
        // Linear in age: with a multiplier of 0.5, a particle at half its life has 1 + (0.5 - 1) *
        // 0.5 = 0.75 of its start size.
        p.size = p.startSize * (1.0f + (endSizeMultiplier - 1.0f) * t);
        ++i;
    }

    // Emission follows the ageing pass, so new particles keep age 0 and their start position until
    // the next step.
    if (emitting_) {
        const float cycle = std::max(duration, kShortestCycle);
        float from = time_;
        float to = time_ + seconds;
        // Splits the step at cycle ends. With duration 5, time_ 4.9 and a step of 0.3, it emits
        // for [4.9, 5), wraps, emits for [0, 0.2) and leaves time_ at 0.2. A long step may pass
        // through several cycles.
        for (;;) {
            if (to < cycle) {
                emitBetween(from, to);
                time_ = to;
                break;
            }
            emitBetween(from, cycle);
            if (!looping) {
                emitting_ = false;
                time_ = cycle;
                break;
            }
            to -= cycle;
            from = 0.0f;
        }
    }
    // Checked after emission, so particles born in the final step keep the system playing until
    // they die.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
}

math::Matrix4x4 ParticleSystem::particleToWorldMatrix() const {
    return simulationSpace == ParticleSimulationSpace::Local ? transform().localToWorldMatrix()
                                                             : math::Matrix4x4::identity;
}

// The span views the registry itself; enabling or disabling a system can reorder or reallocate it,
// so don't hold the span across such changes.
std::span<ParticleSystem* const> ParticleSystem::all() {
    return registry();
}

void ParticleSystem::onCreate() {
    ensureBuffer();
}

void ParticleSystem::onEnable() {
    if (registryIndex_ == kNotListed) {
        registryIndex_ = registry().size();
        registry().push_back(this);
    }
    if (playOnEnable) {
        play(false);
    }
}

// Particles go too, so a system enabled again starts empty.
void ParticleSystem::onDisable() {
    removeFromRegistry();
    playing_ = false;
    emitting_ = false;
    particles_.clear();
}

// Constant-time removal: the last system fills the gap and learns its new index. Removing A from
// A, B, C leaves C, B, with C at 0. The own index is reset last, because when this system is
// itself the last entry the line before rewrites it.
void ParticleSystem::removeFromRegistry() {
    if (registryIndex_ == kNotListed) {
        return;
    }
    std::vector<ParticleSystem*>& list = registry();
    list[registryIndex_] = list.back();
    list[registryIndex_]->registryIndex_ = registryIndex_;
    list.pop_back();
    registryIndex_ = kNotListed;
}

void ParticleSystem::onUpdate() {
    // The second test keeps particles moving after stop() or a manual emit() on a system that is
    // not playing.
    if (playing_ || !particles_.empty()) {
        simulate(useUnscaledTime ? time::Time::unscaledDeltaTime() : time::Time::deltaTime());
    }
}

CLIMB_REFLECT(MinMaxFloat) {
    type.field("min", &MinMaxFloat::min).field("max", &MinMaxFloat::max);
}

CLIMB_REFLECT(MinMaxColor) {
    type.field("min", &MinMaxColor::min).field("max", &MinMaxColor::max);
}

CLIMB_REFLECT(ParticleBurst) {
    type.field("time", &ParticleBurst::time)
        .field("count", &ParticleBurst::count)
        .field("cycles", &ParticleBurst::cycles)
        .field("interval", &ParticleBurst::interval);
}

CLIMB_REFLECT_EXTERNAL(ParticleShape) {
    type.enumerator("Point", ParticleShape::Point)
        .enumerator("Sphere", ParticleShape::Sphere)
        .enumerator("Hemisphere", ParticleShape::Hemisphere)
        .enumerator("Cone", ParticleShape::Cone)
        .enumerator("Box", ParticleShape::Box);
}

CLIMB_REFLECT_EXTERNAL(ParticleSimulationSpace) {
    type.enumerator("Local", ParticleSimulationSpace::Local)
        .enumerator("World", ParticleSimulationSpace::World);
}

// maxParticles is registered with its setter, so a value written through it is clamped and gets
// its buffer; the others are plain fields.
CLIMB_REFLECT(ParticleSystem) {
    type.base<core::Component>()
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .field("autoRandomSeed", &ParticleSystem::autoRandomSeed)
        .field("randomSeed", &ParticleSystem::randomSeed)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("shapeBoxSize", &ParticleSystem::shapeBoxSize)
        .field("endColor", &ParticleSystem::endColor)
        .field("endSizeMultiplier", &ParticleSystem::endSizeMultiplier)
        .field("material", &ParticleSystem::material)
        .property("maxParticles", &ParticleSystem::maxParticles, &ParticleSystem::setMaxParticles);
}

} // namespace engine::render
