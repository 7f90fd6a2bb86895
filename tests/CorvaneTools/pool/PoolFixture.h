/*
 * Gives the pool tests a running engine, templates built in code and a view into the pool's static
 * maps. Those maps are keyed by the id of the template's scene object, so the helpers take the
 * template, not an instance. The two comparison functions report the mismatch in the test output
 * when poses differ.
 */
#pragma once

#include "CorvaneTools/pool/Dreskel.h"
#include "PoolTestTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/support/EngineFixture.h"

#include <cmath>
#include <cstddef>
#include <string>

// A running engine, the toolkit's classes registered, and templates made in code.
class PoolFixture : public engine::testing::EngineFixture {
protected:
    using Dreskel = CorvaneTools::Dreskel::Dreskel;
    using SceneObject = engine::core::SceneObject;
    using Transform = engine::core::Transform;
    using Vector3 = engine::math::Vector3;
    using Quaternion = engine::math::Quaternion;

    PoolFixture() { registerPoolTestTypes(); }

    // The default pose is neither the origin nor unrotated, so a copy that loses its pose is
    // noticed.
    PooledThing& makeTemplate(const std::string& name, const Vector3& position = Vector3{1, 2, 3},
                              const Vector3& euler = Vector3{0, 90, 0}) {
        SceneObject& object = world().createSceneObject(name);
        object.transform().setPosition(position);
        object.transform().setEulerAngles(euler);
        return object.addComponent<PooledThing>();
    }

    // The lookups use at(), which throws for a template without a pool and adds no empty entry to
    // the map under test.
    static Transform& container(const SceneObject& original) {
        return *Dreskel::poolsParent.at(original.id());
    }
    static std::size_t queued(const SceneObject& original) {
        return Dreskel::pools.at(original.id()).size();
    }
    static std::size_t used(const SceneObject& original) {
        return Dreskel::inUse.at(original.id()).size();
    }
};

// Positions and rotations compared to within float rounding.
inline ::testing::AssertionResult near(const engine::math::Vector3& a,
                                       const engine::math::Vector3& b) {
    if ((a - b).magnitude() < 1e-4f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}
inline ::testing::AssertionResult near(const engine::math::Quaternion& a,
                                       const engine::math::Quaternion& b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. For unit
    // quaternions the limit allows about half a degree of difference.
    if (std::abs(engine::math::Quaternion::dot(a, b)) > 1.0f - 1e-5f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "rotations differ";
}
