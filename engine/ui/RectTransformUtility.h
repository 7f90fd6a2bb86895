#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::ui {

class RectTransform;

// Conversions between screen points and UI rectangles. `viewProjection` is the camera's
// view-projection matrix (clip space x, y, z in [-1, 1]); pass null for screen-space overlay
// canvases, whose world space is screen pixels. The viewport (the camera's pixel rectangle)
// defaults to the whole screen.
class RectTransformUtility {
public:
    // Screen pixels (origin bottom-left) of a world point. With a camera the point's depth
    // is dropped; points behind the camera give mirrored, meaningless positions.
    static math::Vector2 worldToScreenPoint(const math::Matrix4x4* viewProjection,
                                            const math::Vector3& world);
    static math::Vector2 worldToScreenPoint(const math::Matrix4x4* viewProjection,
                                            const math::Vector3& world, const math::Rect& viewport);

    // The point of the rectangle's plane under a screen point; false when the view ray runs
    // parallel to the plane.
    static bool screenPointToWorldPointInRectangle(const RectTransform& rect,
                                                   math::Vector2 screenPoint,
                                                   const math::Matrix4x4* viewProjection,
                                                   math::Vector3& world,
                                                   const math::Rect* viewport = nullptr);
    // The same in the rectangle's local space (relative to its pivot).
    static bool screenPointToLocalPointInRectangle(const RectTransform& rect,
                                                   math::Vector2 screenPoint,
                                                   const math::Matrix4x4* viewProjection,
                                                   math::Vector2& local,
                                                   const math::Rect* viewport = nullptr);
    // Edges included.
    static bool rectangleContainsScreenPoint(const RectTransform& rect, math::Vector2 screenPoint,
                                             const math::Matrix4x4* viewProjection = nullptr,
                                             const math::Rect* viewport = nullptr);

private:
    static math::Rect screenViewport();
};

} // namespace engine::ui
