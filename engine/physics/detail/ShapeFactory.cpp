/*
 * Sizes Bullet shapes from a collider's description and its object's world scale. build() picks
 * the helper for the kind, which bakes the scale into the shape and works out its volume, then
 * adds the scaled centre.
 */
#include "engine/physics/detail/ShapeFactory.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::physics::detail {

namespace {

// Degenerate sizes would break the solver; everything is at least this thick.
constexpr float kMinExtent = 1e-3f;
constexpr float kDefaultMargin = 0.04f;

// Mirrored (negative) scales and sizes give the same shape as positive ones.
math::Vector3 absolute(const math::Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float sphereVolume(float radius) {
    return 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
}

BuiltShape box(const ShapeDesc& desc, const math::Vector3& scale) {
    math::Vector3 size = absolute(math::Vector3::scale(desc.size, scale));
    btVector3 half(std::max(size.x * 0.5f, kMinExtent), std::max(size.y * 0.5f, kMinExtent),
                   std::max(size.z * 0.5f, kMinExtent));
    auto shape = std::make_unique<btBoxShape>(half);
    // The margin lies inside the box; keep it well inside thin boxes.
    float thinnest = std::min({half.x(), half.y(), half.z()});
    // A box 0.02 thick has a half extent of 0.01 and so gets a margin of 0.0025 instead of 0.04.
    shape->setMargin(std::min(kDefaultMargin, thinnest * 0.25f));
    return {std::move(shape), 8.0f * half.x() * half.y() * half.z(), {}};
}

BuiltShape sphere(const ShapeDesc& desc, const math::Vector3& scale) {
    math::Vector3 s = absolute(scale);
    // A sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 under scale
    // (1, 3, 2) gives 1.5.
    float radius = std::max(std::fabs(desc.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
    return {std::make_unique<btSphereShape>(radius), sphereVolume(radius), {}};
}

BuiltShape capsule(const ShapeDesc& desc, const math::Vector3& scale) {
    int axis = std::clamp(desc.axis, 0, 2);
    math::Vector3 s = absolute(scale);
    float along = s[axis];
    // The two axes across the capsule share one radius, so the larger of their scales counts; the
    // modulo steps through the other axes.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float radius = std::max(std::fabs(desc.radius) * across, kMinExtent);
    float length = std::fabs(desc.height) * along;
    // Bullet wants the distance between the cap centres, not the full height: height 2 with radius
    // 0.5 leaves 1. A height below two radii leaves 0, which is a sphere.
    float cylinder = std::max(length - 2.0f * radius, 0.0f);
    std::unique_ptr<btCollisionShape> shape;
    switch (axis) {
    case 0:
        shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        break;
    case 2:
        shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        break;
    default:
        shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        break;
    }
    float volume = std::numbers::pi_v<float> * radius * radius * cylinder + sphereVolume(radius);
    return {std::move(shape), volume, {}};
}

} // namespace

BuiltShape ShapeFactory::build(const ShapeDesc& desc, const math::Vector3& lossyScale) {
    BuiltShape built;
    switch (desc.kind) {
    case ShapeDesc::Kind::Box:
        built = box(desc, lossyScale);
        break;
    case ShapeDesc::Kind::Sphere:
        built = sphere(desc, lossyScale);
        break;
    case ShapeDesc::Kind::Capsule:
        built = capsule(desc, lossyScale);
        break;
    }
    // Scaled with its sign kept, so a mirrored object moves the centre to the other side.
    built.center = math::Vector3::scale(desc.center, lossyScale);
    return built;
}

} // namespace engine::physics::detail
