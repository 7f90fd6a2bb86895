/*
 * Computes the corner positions and matching texture coordinates for whole, cut, swept and
 * nine-sliced rectangles. The functions share no state: results depend on the arguments alone and
 * go out by return value or out parameter. Whole and linear shapes and the nine-slice cells are
 * built by quad(), which fixes the corner order. A radial fill instead picks a centre and start
 * angle with sweepOf(), finds the boundary points with exitPoint() and maps each point to the
 * texture with uvAt(). Angles are in degrees, counter-clockwise from +x, with y up.
 */
#include "engine/ui/ImageGeometry.h"

#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::ui {

using math::Rect;
using math::Vector2;

namespace {

// Serves two tests: direction components near zero, and squared distances between a corner and the
// sweep centre.
constexpr float kTiny = 1e-5f;

// Maps p linearly from rect to uv: a point a quarter of the way across rect lands a quarter of the
// way across uv. A zero width or height gives the left or bottom edge of uv instead of dividing by
// zero.
Vector2 uvAt(const Rect& rect, const Rect& uv, Vector2 p) {
    const float u = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    const float v = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Where a ray from `centre` at `degrees` leaves `rect` (centre inside or on the boundary).
Vector2 exitPoint(const Rect& rect, Vector2 centre, float degrees) {
    const float radians = degrees * math::kDeg2Rad;
    Vector2 d{std::cos(radians), std::sin(radians)};
    // In floats cos(90 degrees) is about -4e-8, not 0. For a centre on the left edge that would
    // count as heading left, give t = 0 and collapse the exit point onto the centre.
    if (std::fabs(d.x) < kTiny) {
        d.x = 0.0f;
    }
    if (std::fabs(d.y) < kTiny) {
        d.y = 0.0f;
    }
    // The nearest side ahead wins. In a 100 by 50 rectangle, a ray from the centre at 45 degrees
    // meets the top at t = 35.4 before the right side at 70.7, so it leaves 25 right and 25 up.
    float t = std::numeric_limits<float>::infinity();
    if (d.x > 0.0f) {
        t = std::min(t, (rect.xMax() - centre.x) / d.x);
    } else if (d.x < 0.0f) {
        t = std::min(t, (rect.xMin() - centre.x) / d.x);
    }
    if (d.y > 0.0f) {
        t = std::min(t, (rect.yMax() - centre.y) / d.y);
    } else if (d.y < 0.0f) {
        t = std::min(t, (rect.yMin() - centre.y) / d.y);
    }
    if (!std::isfinite(t)) {
        t = 0.0f;
    }
    return centre + d * t;
}

// fmod keeps the sign of its argument, so -90 stays -90 and needs the added turn to become 270.
float wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

// The direction is not stored: radialFill() applies it, while start already allows for it.
struct Sweep {
    Vector2 centre;
    float start = 0.0f; // degrees, counter-clockwise from +x
    float range = 0.0f; // degrees swept at amount 1
};

// Origins outside 0 to 3 are clamped to the nearest valid one. The tables below are indexed by the
// origin enums, so their order must match those enums.
Sweep sweepOf(const Rect& rect, FillMethod method, int origin, bool clockwise) {
    Sweep s;
    const float cw = clockwise ? 1.0f : -1.0f;
    switch (method) {
    case FillMethod::Radial360: {
        // Bottom, right, top, left. A full turn can start at the same angle in both directions, so
        // cw plays no part.
        static constexpr float kStarts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        s.centre = rect.center();
        s.start = kStarts[std::clamp(origin, 0, 3)];
        s.range = 360.0f;
        break;
    }
    case FillMethod::Radial180: {
        // Middle of the origin edge; the sweep covers the half facing inwards.
        const Vector2 mids[4] = {{rect.center().x, rect.yMin()},
                                 {rect.xMin(), rect.center().y},
                                 {rect.center().x, rect.yMax()},
                                 {rect.xMax(), rect.center().y}};
        static constexpr float kInward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        const int o = std::clamp(origin, 0, 3);
        s.centre = mids[o];
        // Starts half a range to one side of the inward direction. From the bottom edge, a
        // clockwise fill starts at 90 + 90 = 180 and runs down to 0; a counter-clockwise one
        // starts at 0 and runs up to 180.
        s.start = kInward[o] + cw * 90.0f;
        s.range = 180.0f;
        break;
    }
    default: {
        const Vector2 corners[4] = {{rect.xMin(), rect.yMin()},
                                    {rect.xMin(), rect.yMax()},
                                    {rect.xMax(), rect.yMax()},
                                    {rect.xMax(), rect.yMin()}};
        static constexpr float kInward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        const int o = std::clamp(origin, 0, 3);
        s.centre = corners[o];
        // The same idea with a quarter turn: from the bottom-left corner, clockwise runs from 90
        // to 0 and counter-clockwise from 0 to 90.
        s.start = kInward[o] + cw * 45.0f;
        s.range = 90.0f;
        break;
    }
    }
    return s;
}

} // namespace

// Positions and texture coordinates list the corners in the same order, so index i in one belongs
// to index i in the other.
UiQuad ImageGeometry::quad(const Rect& rect, const Rect& uv) {
    return {{{rect.xMin(), rect.yMin()},
             {rect.xMin(), rect.yMax()},
             {rect.xMax(), rect.yMax()},
             {rect.xMax(), rect.yMin()}},
            {{uv.xMin(), uv.yMin()},
             {uv.xMin(), uv.yMax()},
             {uv.xMax(), uv.yMax()},
             {uv.xMax(), uv.yMin()}}};
}

// Keeps the side that limits the fit and shrinks the other. A square sprite in a 200 by 100
// rectangle becomes 100 by 100, and the spare 100 times pivot.x is the shift to the right, 50 for
// a centred pivot. Empty sizes return the rectangle unchanged, which also avoids dividing by zero.
Rect ImageGeometry::preserveAspect(const Rect& rect, Vector2 spriteSize, Vector2 pivot) {
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return rect;
    }
    const float spriteRatio = spriteSize.x / spriteSize.y;
    const float rectRatio = rect.width / rect.height;
    Rect r = rect;
    if (spriteRatio > rectRatio) {
        r.height = rect.width / spriteRatio;
        r.y += (rect.height - r.height) * pivot.y;
    } else {
        r.width = rect.height * spriteRatio;
        r.x += (rect.width - r.width) * pivot.x;
    }
    return r;
}

// Any method other than Horizontal is treated as vertical. When it returns false, out is not
// written.
bool ImageGeometry::linearFill(const Rect& rect, const Rect& uv, FillMethod method, int origin,
                               float amount, UiQuad& out) {
    const float a = math::clamp01(amount);
    if (a <= 0.0f) {
        return false;
    }
    Rect r = rect;
    Rect t = uv;
    if (method == FillMethod::Horizontal) {
        // Both widths are cut by the same fraction, so the picture is revealed rather than
        // squeezed. With width 200, amount 0.25 and origin Right, the quad is the last 50 units
        // with the last quarter of the texture.
        r.width = rect.width * a;
        t.width = uv.width * a;
        if (origin == static_cast<int>(OriginHorizontal::Right)) {
            r.x = rect.xMax() - r.width;
            t.x = uv.xMax() - t.width;
        }
    } else {
        r.height = rect.height * a;
        t.height = uv.height * a;
        if (origin == static_cast<int>(OriginVertical::Top)) {
            r.y = rect.yMax() - r.height;
            t.y = uv.yMax() - t.height;
        }
    }
    out = quad(r, t);
    return true;
}

// The fan is the centre, the boundary point at the start angle, the corners passed on the way and
// the boundary point at the end angle. That is at most 1 + 1 + 4 + 1 = 7 points, which is
// UiFan::kMaxPoints.
void ImageGeometry::radialFill(const Rect& rect, const Rect& uv, FillMethod method, int origin,
                               float amount, bool clockwise, UiFan& out) {
    out.count = 0;
    const float a = math::clamp01(amount);
    if (a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) {
        return;
    }
    const Sweep sweep = sweepOf(rect, method, origin, clockwise);
    const float swept = sweep.range * a;
    // Angles grow counter-clockwise; a clockwise fill walks them backwards.
    const float direction = clockwise ? -1.0f : 1.0f;

    auto push = [&](Vector2 p) {
        out.positions[static_cast<std::size_t>(out.count)] = p;
        out.uvs[static_cast<std::size_t>(out.count)] = uvAt(rect, uv, p);
        ++out.count;
    };
    push(sweep.centre);
    push(exitPoint(rect, sweep.centre, sweep.start));

    // Corners strictly inside the sweep, in sweep order.
    std::array<std::pair<float, Vector2>, 4> inside{};
    int insideCount = 0;
    const Vector2 corners[4] = {{rect.xMin(), rect.yMin()},
                                {rect.xMin(), rect.yMax()},
                                {rect.xMax(), rect.yMax()},
                                {rect.xMax(), rect.yMin()}};
    for (const Vector2& corner : corners) {
        const Vector2 v = corner - sweep.centre;
        // A corner origin makes one corner the sweep centre itself, which has no angle and is
        // already in the fan.
        if (v.sqrMagnitude() < kTiny) {
            continue;
        }
        const float angle = std::atan2(v.y, v.x) * math::kRad2Deg;
        // Degrees travelled from the start to this corner. For a square filled clockwise from the
        // bottom by half, start is -90 and swept 180; bottom-left gives 45 and top-left 135, both
        // inside, while top-right gives 225 and stays out.
        const float along = wrap360(direction * (angle - sweep.start));
        // The margin drops corners lying on the start or end ray, which the two exit points
        // already supply.
        if (along > 1e-3f && along < swept - 1e-3f) {
            inside[static_cast<std::size_t>(insideCount++)] = {along, corner};
        }
    }
    // Corners were visited in a fixed order that need not follow the sweep; unsorted, the fan's
    // triangles would overlap.
    for (int i = 1; i < insideCount; ++i) { // at most four: insertion sort
        for (int j = i; j > 0 && inside[static_cast<std::size_t>(j)].first <
                                     inside[static_cast<std::size_t>(j - 1)].first;
             --j) {
            std::swap(inside[static_cast<std::size_t>(j)], inside[static_cast<std::size_t>(j - 1)]);
        }
    }
    for (int i = 0; i < insideCount; ++i) {
        push(inside[static_cast<std::size_t>(i)].second);
    }
    // At a full turn this lands back on the start point and closes the fan.
    push(exitPoint(rect, sweep.centre, sweep.start + direction * swept));
}

// Cuts each axis at four places and emits the cells between them, row by row from the bottom left.
int ImageGeometry::sliced(const Rect& rect, const Rect& uv, math::Vector4 border,
                          Vector2 spriteSize, bool fillCenter, std::array<UiQuad, 9>& out) {
    float left = std::max(border.x, 0.0f);
    float bottom = std::max(border.y, 0.0f);
    float right = std::max(border.z, 0.0f);
    float top = std::max(border.w, 0.0f);
    // Texture fractions follow the sprite's own borders, whatever the drawn size.
    const float uLeft = spriteSize.x > 0.0f ? left / spriteSize.x * uv.width : 0.0f;
    const float uRight = spriteSize.x > 0.0f ? right / spriteSize.x * uv.width : 0.0f;
    const float vBottom = spriteSize.y > 0.0f ? bottom / spriteSize.y * uv.height : 0.0f;
    const float vTop = spriteSize.y > 0.0f ? top / spriteSize.y * uv.height : 0.0f;
    // Only the drawn borders shrink; the texture fractions above are already fixed, so corners
    // still show their whole border art. With borders 30 and 10 in a width of 20, k is 0.5 and
    // they become 15 and 5, leaving no middle column.
    if (left + right > rect.width && left + right > 0.0f) {
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.0f) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + uLeft, uv.xMax() - uRight, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + vBottom, uv.yMax() - vTop, uv.yMax()};
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) {
                continue;
            }
            // Empty cells are skipped, so the count varies: a left border alone gives two quads,
            // the border and the rest. Callers must read only the first count entries of out.
            if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) {
                continue;
            }
            out[static_cast<std::size_t>(count++)] =
                quad(Rect::minMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                     Rect::minMaxRect(us[col], vs[row], us[col + 1], vs[row + 1]));
        }
    }
    return count;
}

} // namespace engine::ui
