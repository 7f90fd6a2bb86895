#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"

#include <array>

namespace engine::ui {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// Fill origins, per method (the int stored in Image::fillOrigin).
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
enum class Origin180 { Bottom, Left, Top, Right };
enum class Origin360 { Bottom, Right, Top, Left };

// Corners bottom-left, top-left, top-right, bottom-right, with their texture coordinates.
struct UiQuad {
    math::Vector2 positions[4];
    math::Vector2 uvs[4];
};

// A polygon drawn as a fan around its first point.
struct UiFan {
    static constexpr int kMaxPoints = 7;
    std::array<math::Vector2, kMaxPoints> positions{};
    std::array<math::Vector2, kMaxPoints> uvs{};
    int count = 0;
};

// The shapes of an Image, as pure functions of its rectangle and texture region.
class ImageGeometry {
public:
    static UiQuad quad(const math::Rect& rect, const math::Rect& uv);

    // The largest rectangle of the sprite's aspect inside `rect`, placed by the pivot.
    static math::Rect preserveAspect(const math::Rect& rect, math::Vector2 spriteSize,
                                     math::Vector2 pivot);

    // Horizontal and vertical fills: the rectangle cut to `amount` from the origin edge, the
    // texture region cut alike. False when nothing is left to draw.
    static bool linearFill(const math::Rect& rect, const math::Rect& uv, FillMethod method,
                           int origin, float amount, UiQuad& out);

    // Radial fills: a fan around the centre of the sweep (the rectangle's centre, the middle of
    // the origin edge, or the origin corner). Clockwise as seen on screen (y up). count 0 when
    // nothing is left to draw.
    static void radialFill(const math::Rect& rect, const math::Rect& uv, FillMethod method,
                           int origin, float amount, bool clockwise, UiFan& out);

    // Nine-slice: corners keep their size (`border` left, bottom, right, top, in canvas units
    // and as a fraction of `spriteSize` in the texture), edges stretch along, the centre both
    // ways. Borders larger than the rectangle shrink in proportion. Returns the quad count.
    static int sliced(const math::Rect& rect, const math::Rect& uv, math::Vector4 border,
                      math::Vector2 spriteSize, bool fillCenter, std::array<UiQuad, 9>& out);
};

} // namespace engine::ui
