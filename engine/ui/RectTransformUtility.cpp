/*
 * Converts between screen points and the world or local space of a rectangle. Going in, a screen
 * point becomes a ray, the ray is cut with the rectangle's plane, and the hit is moved into local
 * space, where the containment test is a plain bounds check. Each step builds on the one before
 * and passes its failure on. A null view-projection matrix means that world x and y already are
 * screen pixels, in which case the viewport is not used.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/device/Screen.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui {

using math::Matrix4x4;
using math::Rect;
using math::Vector2;
using math::Vector3;

Rect RectTransformUtility::screenViewport() {
    return {0.0f, 0.0f, static_cast<float>(device::Screen::width()),
            static_cast<float>(device::Screen::height())};
}

Vector2 RectTransformUtility::worldToScreenPoint(const Matrix4x4* viewProjection,
                                                 const Vector3& world) {
    return worldToScreenPoint(viewProjection, world, screenViewport());
}

Vector2 RectTransformUtility::worldToScreenPoint(const Matrix4x4* viewProjection,
                                                 const Vector3& world, const Rect& viewport) {
    if (viewProjection == nullptr) {
        return {world.x, world.y};
    }
    const Vector3 ndc = viewProjection->multiplyPoint(world);
    // Maps -1..1 to the viewport: 0.5 in a viewport 800 wide starting at 0 lands at 600.
    return {viewport.x + (ndc.x + 1.0f) * 0.5f * viewport.width,
            viewport.y + (ndc.y + 1.0f) * 0.5f * viewport.height};
}

bool RectTransformUtility::screenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Matrix4x4* viewProjection,
                                                              Vector3& world,
                                                              const Rect* viewport) {
    Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
    if (viewProjection != nullptr) {
        const Rect view = viewport ? *viewport : screenViewport();
        // The reverse of the mapping in worldToScreenPoint(), so both need the same viewport for a
        // point to survive the round trip. The width and height must not be zero.
        const float x = (screenPoint.x - view.x) / view.width * 2.0f - 1.0f;
        const float y = (screenPoint.y - view.y) / view.height * 2.0f - 1.0f;
        const Matrix4x4 inverse = viewProjection->inverse();
        // Unprojecting the same screen point at both depth ends gives two points on its line of
        // sight, which works for perspective and orthographic matrices alike.
        origin = inverse.multiplyPoint({x, y, -1.0f});
        direction = inverse.multiplyPoint({x, y, 1.0f}) - origin;
    }
    direction = direction.normalized();
    const Vector3 normal = rect.transformDirection({0.0f, 0.0f, 1.0f});
    const float facing = Vector3::dot(direction, normal);
    // A ray almost parallel to the plane has no usable hit and would make the division below blow
    // up. The output is left unwritten.
    if (std::fabs(facing) < 1e-5f) {
        return false;
    }
    // Distance along the ray, which may be negative. Without a matrix the ray starts at z 0, so an
    // unrotated rectangle at z -5 is reached with t = -5.
    const float t = Vector3::dot(rect.position() - origin, normal) / facing;
    world = origin + direction * t;
    return true;
}

bool RectTransformUtility::screenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screenPoint,
                                                              const Matrix4x4* viewProjection,
                                                              Vector2& local,
                                                              const Rect* viewport) {
    Vector3 world;
    if (!screenPointToWorldPointInRectangle(rect, screenPoint, viewProjection, world, viewport)) {
        return false;
    }
    // Undoes the rectangle's position, rotation and scale, giving coordinates relative to the
    // pivot like those of rect().
    const Vector3 p = rect.inverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::rectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screenPoint,
                                                        const Matrix4x4* viewProjection,
                                                        const Rect* viewport) {
    Vector2 local;
    if (!screenPointToLocalPointInRectangle(rect, screenPoint, viewProjection, local, viewport)) {
        return false;
    }
    const Rect r = rect.rect();
    // All four edges are inclusive, so a point on an edge shared by two rectangles lies in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

} // namespace engine::ui
