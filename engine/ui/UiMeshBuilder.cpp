/*
 * Turns quads, fans and glyphs given in a graphic's local plane into tinted shapes in layer space
 * and appends them to one mesh. The constructor reduces the matrix to an origin and two axis
 * vectors, which every point then goes through. A shape whose tinted alpha is zero or less is
 * dropped before the mesh is touched.
 */
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace engine::ui {

using math::Color;
using math::Vector2;
using math::Vector3;

// The matrix is copied, but the mesh, the name list and the clip rectangle are only referred to,
// so they must outlive the builder.
UiMeshBuilder::UiMeshBuilder(UiMesh& mesh, UiDrawList& names, const math::Matrix4x4& localToWorld,
                             math::Color tint, object::ObjectId source, const math::Rect* clip)
    : mesh_(mesh), names_(names), matrix_(localToWorld), tint_(tint), source_(source), clip_(clip) {
    origin_ = matrix_.multiplyPoint3x4({0.0f, 0.0f, 0.0f});
    axisX_ = matrix_.multiplyVector({1.0f, 0.0f, 0.0f});
    axisY_ = matrix_.multiplyVector({0.0f, 1.0f, 0.0f});
    // Only the x axis is measured: under a scale of (2, 3), a font size of 10 gives a pixelSize of
    // 20.
    scale_ = axisX_.magnitude();
}

Vector3 UiMeshBuilder::toLayer(Vector2 p) const {
    return origin_ + axisX_ * p.x + axisY_ * p.y;
}

Color UiMeshBuilder::tinted(Color c) const {
    return c * tint_;
}

void UiMeshBuilder::quad(const Vector2 (&positions)[4], const Vector2 (&uvs)[4], Color color,
                         std::string_view texture) {
    const Color c = tinted(color);
    if (c.a <= 0.0f) {
        return;
    }
    std::array<UiVertex, 4> vertices;
    for (std::size_t i = 0; i < 4; ++i) {
        vertices[i] = {toLayer(positions[i]), uvs[i], c};
    }
    static constexpr std::array<std::uint16_t, 6> kTriangles{0, 1, 2, 2, 3, 0};
    mesh_.addTriangles(names_.intern(texture), vertices, kTriangles, source_, clip_);
}

void UiMeshBuilder::fan(std::span<const Vector2> positions, std::span<const Vector2> uvs,
                        Color color, std::string_view texture) {
    const Color c = tinted(color);
    // The shorter span and the cap decide: 20 positions with 18 uvs draw 16 points.
    const std::size_t count = std::min({positions.size(), uvs.size(), kMaxFanPoints});
    if (c.a <= 0.0f || count < 3) {
        return;
    }
    std::array<UiVertex, kMaxFanPoints> vertices;
    // A fan of n points has n - 2 triangles, so 16 points need 42 indices.
    std::array<std::uint16_t, (kMaxFanPoints - 2) * 3> triangles;
    for (std::size_t i = 0; i < count; ++i) {
        vertices[i] = {toLayer(positions[i]), uvs[i], c};
    }
    std::size_t n = 0;
    // Five points give (0,1,2), (0,2,3) and (0,3,4).
    for (std::size_t i = 1; i + 1 < count; ++i) {
        triangles[n++] = 0;
        triangles[n++] = static_cast<std::uint16_t>(i);
        triangles[n++] = static_cast<std::uint16_t>(i + 1);
    }
    mesh_.addTriangles(names_.intern(texture), std::span(vertices.data(), count),
                       std::span(triangles.data(), n), source_, clip_);
}

void UiMeshBuilder::glyph(std::string_view font, char32_t codepoint, const math::Rect& box,
                          float shear, float fontSize, bool bold, Color color) {
    glyph(fontId(font), codepoint, box, shear, fontSize, bold, color);
}

void UiMeshBuilder::glyph(std::uint32_t font, char32_t codepoint, const math::Rect& box,
                          float shear, float fontSize, bool bold, Color color) {
    const Color c = tinted(color);
    if (c.a <= 0.0f) {
        return;
    }
    UiGlyph g;
    // With shear 0.2 and height 10 the top corners move right by 2 while the bottom ones stay.
    const float lean = shear * box.height;
    g.corners = {toLayer({box.xMin(), box.yMin()}), toLayer({box.xMin() + lean, box.yMax()}),
                 toLayer({box.xMax() + lean, box.yMax()}), toLayer({box.xMax(), box.yMin()})};
    g.color = c;
    g.codepoint = codepoint;
    g.pixelSize = fontSize * scale_;
    g.bold = bold;
    mesh_.addGlyph(font, g, source_, clip_);
}

} // namespace engine::ui
