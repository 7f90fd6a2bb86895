#include "engine/vcam/NoiseSettings.h"

#include "engine/math/Perlin.h"
#include "engine/reflect/Reflect.h"

#include <span>

namespace engine::vcam {

namespace {

// Rows of the two-dimensional noise field, away from the lattice lines (where a row would read
// a constant 0.5); spaced so that neighbouring channels are unrelated.
constexpr float kRowStart = 0.37f;
constexpr float kRowSpacing = 7.31f;
// Each octave reads three position rows, then three rotation rows.
constexpr int kRowsPerOctave = 6;

math::Vector3 sumOctaves(std::span<const NoiseOctave> octaves, float time, float seed,
                         int firstRow) {
    math::Vector3 sum;
    int row = firstRow;
    for (const NoiseOctave& octave : octaves) {
        for (int axis = 0; axis < 3; ++axis) {
            const float amplitude = octave.amplitude[axis];
            if (amplitude == 0.0f) {
                continue;
            }
            const float x = octave.frequency[axis] * time + seed;
            const float y = kRowStart + kRowSpacing * static_cast<float>(row + axis);
            sum[axis] += amplitude * (2.0f * math::Perlin::noise(x, y) - 1.0f);
        }
        row += kRowsPerOctave;
    }
    return sum;
}

} // namespace

void NoiseSettings::sample(float time, float seed, math::Vector3& positionOffset,
                           math::Vector3& rotationOffset) const {
    positionOffset = sumOctaves(position, time, seed, 0);
    rotationOffset = sumOctaves(rotation, time, seed, 3);
}

CLIMB_REFLECT(NoiseOctave) {
    type.field("amplitude", &NoiseOctave::amplitude).field("frequency", &NoiseOctave::frequency);
}

CLIMB_REFLECT(NoiseSettings) {
    type.base<core::DataAsset>()
        .field("position", &NoiseSettings::position)
        .field("rotation", &NoiseSettings::rotation);
}

} // namespace engine::vcam
