#pragma once

#include "engine/math/Vector3.h"

#include <array>

namespace engine::physics::detail {

// Contact points between two boxes, worked out in box B's frame: B is centred at the origin
// with its faces along the axes, A is given by its centre and its unit axes in that frame.
//
// A separating-axis test over the 15 candidate axes (the faces of both boxes and the crosses of
// their edges) finds the axis of least penetration, or of least gap when the boxes are apart
// by less than `maxDepth`. Face axes win near-ties with edge axes, and B's faces win near-ties
// with A's, so that resting boxes keep the same contact feature from step to step. On a face
// axis the incident face of the other box is clipped against the reference face's sides (at
// most four points, the deepest and widest spread); on an edge axis the two edges give one
// point. Boxes apart whose clipped points are further apart than the boxes get one point at
// their exact nearest points instead.
class BoxBoxContact {
public:
    struct Point {
        math::Vector3 onB;  // on B's surface
        float depth = 0.0f; // gap between the surfaces along the normal; negative inside
    };
    static constexpr int kMaxPoints = 4;

    struct Result {
        math::Vector3 normal; // unit, from B towards A, shared by every point
        std::array<Point, kMaxPoints> points;
        int count = 0;
    };

    // The candidate axes, in the order they are tested: B's faces 0..2, A's faces 3..5,
    // edge crosses 6..14 (6 + 3 * B's axis + A's axis).
    static constexpr int kAxisCount = 15;

    // Writes the points whose depth is at most `maxDepth` and returns how many there are.
    // `axisHint` is tested first and is set to the separating axis found, if any: pass the
    // previous step's value of the same pair (any value in 0..14 is fine to start with).
    static int generate(const math::Vector3& centreA, const std::array<math::Vector3, 3>& axesA,
                        const math::Vector3& halfA, const math::Vector3& halfB, float maxDepth,
                        Result& out, int& axisHint);
};

} // namespace engine::physics::detail
