#pragma once

#include "engine/math/Vector3.h"

#include <array>

namespace engine::physics::detail {

// Contact points between a capsule and a box, worked out in the box's frame: the box is centred
// at the origin with its faces along the axes, the capsule is the segment `a`-`b` grown by
// `radius`.
//
// A capsule whose nearest box feature is a face gets the ends of its segment's stretch over that
// face (so a capsule lying on a face rests on two points); one nearest to an edge or corner gets
// that one point. A segment that enters the box is pushed out along the box axis or edge
// direction that needs the least travel.
class CapsuleBoxContact {
public:
    struct Point {
        math::Vector3 onBox;  // on the box's surface
        math::Vector3 normal; // unit, from the box towards the capsule
        float depth = 0.0f;   // gap between the surfaces along the normal; negative inside
    };
    static constexpr int kMaxPoints = 2;
    using Points = std::array<Point, kMaxPoints>;

    // Writes the points whose depth is at most `maxDepth` and returns how many there are.
    static int generate(const math::Vector3& a, const math::Vector3& b, float radius,
                        const math::Vector3& halfExtents, float maxDepth, Points& out);
};

} // namespace engine::physics::detail
