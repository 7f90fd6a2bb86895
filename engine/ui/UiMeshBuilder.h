#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/object/ObjectId.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiMesh.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace engine::ui {

// What a graphic draws into: shapes in its local space (the plane of its rectangle), moved to
// the layer's space by the graphic's world matrix and tinted by its effective colour factor
// (renderer tint and canvas-group alpha) on the way into the graphic's mesh. Texture and font
// names are interned in the draw list the mesh is copied into.
class UiMeshBuilder {
public:
    UiMeshBuilder(UiMesh& mesh, UiDrawList& names, const math::Matrix4x4& localToWorld,
                  math::Color tint, object::ObjectId source, const math::Rect* clip);

    // Corners bottom-left, top-left, top-right, bottom-right.
    void quad(const math::Vector2 (&positions)[4], const math::Vector2 (&uvs)[4], math::Color color,
              std::string_view texture);
    // A polygon drawn as a fan of triangles around its first point (convex, or star-shaped
    // around the first point). At most kMaxFanPoints points.
    static constexpr std::size_t kMaxFanPoints = 16;
    void fan(std::span<const math::Vector2> positions, std::span<const math::Vector2> uvs,
             math::Color color, std::string_view texture);
    // One glyph; `box` is its quad in local space, `shear` moves the top edge right by
    // shear * height (italics).
    void glyph(std::string_view font, char32_t codepoint, const math::Rect& box, float shear,
               float fontSize, bool bold, math::Color color);
    // The same with the font's interned id (see fontId), for many glyphs of one font.
    void glyph(std::uint32_t font, char32_t codepoint, const math::Rect& box, float shear,
               float fontSize, bool bold, math::Color color);
    std::uint32_t fontId(std::string_view font) { return names_.intern(font); }

    const math::Matrix4x4& localToWorld() const { return matrix_; }
    // Length of the local x axis in layer units: the factor from font size to pixels.
    float scale() const { return scale_; }

private:
    math::Vector3 toLayer(math::Vector2 p) const;
    math::Color tinted(math::Color c) const;

    UiMesh& mesh_;
    UiDrawList& names_;
    math::Matrix4x4 matrix_;
    // The affine map of the plane z = 0: origin and the images of the x and y axes.
    math::Vector3 origin_;
    math::Vector3 axisX_;
    math::Vector3 axisY_;
    math::Color tint_;
    object::ObjectId source_;
    const math::Rect* clip_;
    float scale_ = 1.0f;
};

} // namespace engine::ui
