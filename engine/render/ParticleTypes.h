#pragma once

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflected.h"

namespace engine::render {

// One live particle. Positions and velocities are in the system's simulation space.
struct Particle {
    math::Vector3 position;
    math::Vector3 velocity;
    math::Color startColor;
    math::Color color; // current colour (start colour faded towards the end colour)
    float startSize = 1.0f;
    float size = 1.0f; // current size
    float age = 0.0f;
    float lifetime = 1.0f;

    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

// A number drawn uniformly between min and max for each particle (min == max: a constant).
struct MinMaxFloat {
    CLIMB_REFLECTED(MinMaxFloat);
    float min = 0.0f;
    float max = 0.0f;

    constexpr MinMaxFloat() = default;
    constexpr MinMaxFloat(float value) : min(value), max(value) {}
    constexpr MinMaxFloat(float minValue, float maxValue) : min(minValue), max(maxValue) {}
    float evaluate(math::Random& random) const { return min == max ? min : random.range(min, max); }
};

// A colour drawn between two colours for each particle (equal colours: a constant).
struct MinMaxColor {
    CLIMB_REFLECTED(MinMaxColor);
    math::Color min = math::Color::white;
    math::Color max = math::Color::white;

    constexpr MinMaxColor() = default;
    constexpr MinMaxColor(const math::Color& value) : min(value), max(value) {}
    constexpr MinMaxColor(const math::Color& a, const math::Color& b) : min(a), max(b) {}
    math::Color evaluate(math::Random& random) const {
        return min == max ? min : math::Color::lerp(min, max, random.value());
    }
};

// `count` particles at `time` seconds into each cycle, repeated `cycles` times `interval`
// seconds apart.
struct ParticleBurst {
    CLIMB_REFLECTED(ParticleBurst);
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

// Where new particles appear and which way they fly (in the system's local space).
enum class ParticleShape {
    Point,      // at the origin, in random directions
    Sphere,     // inside a sphere of shapeRadius, flying outward
    Hemisphere, // the +z half of the sphere
    Cone,       // on a disc of shapeRadius, flying along +z spread by shapeAngle degrees
    Box,        // inside a box of shapeBoxSize, flying along +z
};
CLIMB_REFLECT_EXTERNAL(ParticleShape);

// Particles either move with the system's transform (Local) or stay where they were emitted
// (World).
enum class ParticleSimulationSpace { Local, World };
CLIMB_REFLECT_EXTERNAL(ParticleSimulationSpace);

} // namespace engine::render
