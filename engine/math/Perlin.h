#pragma once

namespace engine::math {

// Improved (quintic-fade) gradient noise over a fixed permutation table: deterministic,
// identical on every run and machine, with no seeding. Results are remapped to [0, 1], with
// 0.5 at every integer lattice point; values are smooth and repeat every 256 units.
class Perlin {
public:
    static float noise(float x, float y);
    static float noise(float x);
    // Sum of `octaves` layers of noise, each at `lacunarity` times the frequency and
    // `persistence` times the amplitude of the previous one, normalised back to [0, 1].
    static float fractal(float x, float y, int octaves, float persistence = 0.5f,
                         float lacunarity = 2.0f);
};

} // namespace engine::math
