#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Contact.h"

namespace CorvaneTools::Core::Extensions {

// Summaries of a contact's points.
class CollisionX {
public:
    using Vector3 = engine::math::Vector3;

    // The mean of the contact normals, normalised; zero for a contact without points (the end
    // of a contact).
    static Vector3 GetAverageNormal(const engine::physics::Contact& collision);
    // The mean of the contact points; zero for a contact without points.
    static Vector3 GetAverageCenter(const engine::physics::Contact& collision);
};

} // namespace CorvaneTools::Core::Extensions
