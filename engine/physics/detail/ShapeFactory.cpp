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

math::Vector3 absolute(const math::Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

float sphereVolume(float radius) {
    return 4.0f / 3.0f * std::numbers::pi_v<float> * radius * radius * radius;
}

BuiltShape box(const ShapeSpec& spec, const math::Vector3& scale) {
    math::Vector3 size = absolute(math::Vector3::scale(spec.size, scale));
    btVector3 half(std::max(size.x * 0.5f, kMinExtent), std::max(size.y * 0.5f, kMinExtent),
                   std::max(size.z * 0.5f, kMinExtent));
    auto shape = std::make_unique<btBoxShape>(half);
    // The margin lies inside the box; keep it well inside thin boxes.
    float thinnest = std::min({half.x(), half.y(), half.z()});
    shape->setMargin(std::min(kDefaultMargin, thinnest * 0.25f));
    return {std::move(shape), 8.0f * half.x() * half.y() * half.z(), {}};
}

BuiltShape sphere(const ShapeSpec& spec, const math::Vector3& scale) {
    math::Vector3 s = absolute(scale);
    float radius = std::max(std::fabs(spec.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
    return {std::make_unique<btSphereShape>(radius), sphereVolume(radius), {}};
}

BuiltShape capsule(const ShapeSpec& spec, const math::Vector3& scale) {
    int axis = std::clamp(spec.axis, 0, 2);
    math::Vector3 s = absolute(scale);
    float along = s[axis];
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float radius = std::max(std::fabs(spec.radius) * across, kMinExtent);
    float length = std::fabs(spec.height) * along;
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

BuiltShape ShapeFactory::build(const ShapeSpec& spec, const math::Vector3& lossyScale) {
    BuiltShape built;
    switch (spec.kind) {
    case ShapeSpec::Kind::Box:
        built = box(spec, lossyScale);
        break;
    case ShapeSpec::Kind::Sphere:
        built = sphere(spec, lossyScale);
        break;
    case ShapeSpec::Kind::Capsule:
        built = capsule(spec, lossyScale);
        break;
    }
    built.center = math::Vector3::scale(spec.center, lossyScale);
    return built;
}

} // namespace engine::physics::detail
