#pragma once

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace engine::physics::detail {

// A box's half extents with its margin, asking for the margin (a virtual call) once rather
// than once per axis as Bullet's own accessor does.
inline btVector3 halfExtentsWithMargin(const btBoxShape& box) {
    btScalar margin = box.getMargin();
    return box.getHalfExtentsWithoutMargin() + btVector3(margin, margin, margin);
}

// Whether two shapes, each inside a sphere about its origin, are more than `gap` apart: then no
// point within `gap` can exist. A few instructions, against a full test for the many pairs whose
// bounds only overlap.
inline bool spheresApart(const btVector3& centreA, btScalar radiusA, const btVector3& centreB,
                         btScalar radiusB, btScalar gap) {
    btScalar reach = radiusA + radiusB + gap;
    return (centreA - centreB).length2() > reach * reach;
}

} // namespace engine::physics::detail
