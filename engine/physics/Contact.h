#pragma once

#include "engine/math/Vector3.h"

#include <array>
#include <cstddef>
#include <span>

namespace engine::physics {

class Collider;
class Rigidbody;

// One point of a contact, seen from the receiving side.
struct ContactPoint {
    math::Vector3 point;
    // Points from the other collider towards the receiving one.
    math::Vector3 normal;
    // Distance between the surfaces along the normal; negative while they overlap.
    float separation = 0.0f;
};

// A contact pair as one of its two sides sees it. Handed to CollisionListener callbacks; valid
// only during the call.
struct Contact {
    static constexpr int kMaxPoints = 4;

    // The receiving side's collider and the other one.
    Collider* collider = nullptr;
    Collider* otherCollider = nullptr;
    // The other collider's body; null for a static collider.
    Rigidbody* otherBody = nullptr;
    // Receiving side's velocity minus the other side's, as they were entering the step that
    // made the contact (zero at contact end).
    math::Vector3 relativeVelocity;

    std::array<ContactPoint, kMaxPoints> pointBuffer{};
    int pointCount = 0;

    // Empty at contact end.
    std::span<const ContactPoint> points() const {
        return {pointBuffer.data(), static_cast<std::size_t>(pointCount)};
    }
};

} // namespace engine::physics
