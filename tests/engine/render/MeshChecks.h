#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace engine::testing {

inline float triangleArea(const render::Mesh& mesh, int t) {
    using math::Vector3;
    const auto p = mesh.positions();
    const auto i = mesh.indices();
    const Vector3& a = p[i[3 * t]];
    return 0.5f * Vector3::cross(p[i[3 * t + 1]] - a, p[i[3 * t + 2]] - a).magnitude();
}

// What every generated mesh must be, whoever generates it: valid, one sub-mesh over every
// index, unit normals, no degenerate triangle, each wound clockwise seen from the side its
// normals point to, UVs in [0, 1], every position inside the bounds.
inline void expectWellFormed(const render::Mesh& mesh) {
    using math::Vector3;
    EXPECT_EQ(mesh.validate(), "");
    ASSERT_EQ(mesh.subMeshCount(), 1);
    EXPECT_EQ(mesh.subMeshes()[0].indexCount, static_cast<std::uint32_t>(mesh.indexCount()));
    ASSERT_EQ(mesh.normals().size(), mesh.positions().size());
    ASSERT_EQ(mesh.uvs().size(), mesh.positions().size());

    const auto positions = mesh.positions();
    const auto normals = mesh.normals();
    const auto indices = mesh.indices();
    for (const Vector3& n : normals) {
        ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    }
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        ASSERT_GT(triangleArea(mesh, t), 1e-7f) << "triangle " << t;
        // Clockwise seen from the side the normals point to.
        const Vector3& a = positions[indices[3 * t]];
        const Vector3 face =
            Vector3::cross(positions[indices[3 * t + 1]] - a, positions[indices[3 * t + 2]] - a);
        const Vector3 facing =
            normals[indices[3 * t]] + normals[indices[3 * t + 1]] + normals[indices[3 * t + 2]];
        ASSERT_GT(Vector3::dot(face, facing), 0.0f) << "triangle " << t;
    }
    for (const math::Vector2& uv : mesh.uvs()) {
        ASSERT_GE(uv.x, 0.0f);
        ASSERT_LE(uv.x, 1.0f);
        ASSERT_GE(uv.y, 0.0f);
        ASSERT_LE(uv.y, 1.0f);
    }
    for (const Vector3& p : positions) {
        ASSERT_TRUE(mesh.bounds().contains(p));
    }
}

} // namespace engine::testing
