#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/Reflected.h"
#include "engine/render/Ray.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine::render {

// What a camera does to its part of the screen before drawing.
enum class CameraClearMode { SolidColor, DepthOnly, Nothing };
CLIMB_REFLECT_EXTERNAL(CameraClearMode);

// A view of the scene. The view space is left-handed like the world: x right, y up, and the
// camera looks down its own +z (its transform's forward). Screen points are in pixels with the
// origin at the bottom-left of the screen; their z is the distance in front of the camera
// along the view direction (negative behind it). Viewport points are the same with x and y in
// 0..1 across the camera's viewport rectangle.
class Camera : public core::Component {
public:
    CLIMB_REFLECTED(Camera);

    static constexpr std::string_view kMainCameraTag = "MainCamera";

    Camera() = default;
    ~Camera() override;

    // Perspective settings: full vertical field of view in degrees, clip distances.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Orthographic: orthographicSize is half the height of the view in world units.
    bool orthographic = false;
    float orthographicSize = 5.0f;
    // Layers drawn: bit n set draws objects on layer n. -1 draws every layer.
    int cullingMask = -1;
    CameraClearMode clearMode = CameraClearMode::SolidColor;
    math::Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth order; a later camera draws over an earlier one.
    float depth = 0.0f;

    bool drawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(cullingMask) >> layer) & 1u;
    }

    // The part of the screen drawn to, in 0..1 of the screen's width and height.
    const math::Rect& viewport() const { return viewport_; }
    void setViewport(const math::Rect& viewport) { viewport_ = viewport; }
    // The viewport in pixels of the current Screen size.
    math::Rect pixelRect() const;

    // Width over height: the viewport's pixel aspect unless set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    void resetAspect() { aspect_.reset(); }

    // World to view: derived from the transform (position and rotation; scale is ignored)
    // unless overridden, e.g. by a camera shake. The transform itself is never moved.
    math::Matrix4x4 worldToCameraMatrix() const;
    void setWorldToCameraMatrix(const math::Matrix4x4& matrix) { worldToCamera_ = matrix; }
    void resetWorldToCameraMatrix() { worldToCamera_.reset(); }
    bool hasWorldToCameraOverride() const { return worldToCamera_.has_value(); }
    math::Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

    // View to OpenGL clip space (see Matrix4x4::perspective), derived from the settings unless
    // overridden.
    math::Matrix4x4 projectionMatrix() const;
    void setProjectionMatrix(const math::Matrix4x4& matrix) { projection_ = matrix; }
    void resetProjectionMatrix() { projection_.reset(); }

    // Conversions between world, screen (pixels) and viewport (0..1) points.
    math::Vector3 worldToScreenPoint(const math::Vector3& world) const;
    math::Vector3 worldToViewportPoint(const math::Vector3& world) const;
    math::Vector3 screenToWorldPoint(const math::Vector3& screen) const;
    math::Vector3 viewportToWorldPoint(const math::Vector3& viewport) const;
    math::Vector3 screenToViewportPoint(const math::Vector3& screen) const;
    math::Vector3 viewportToScreenPoint(const math::Vector3& viewport) const;
    // The ray from the near plane through a screen or viewport point.
    Ray screenPointToRay(const math::Vector3& screen) const;
    Ray viewportPointToRay(const math::Vector3& viewport) const;

    // The first enabled camera (in order of enabling) tagged "MainCamera", else the first
    // enabled camera; null when none is enabled.
    static Camera* main();
    // Enabled cameras on active scene objects, in the order they were enabled.
    static std::span<Camera* const> all();
    // The same, sorted by depth (ties keep the enabling order): the order to draw them in.
    static void allInDrawOrder(std::vector<Camera*>& out);

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

private:
    math::Rect viewport_{0.0f, 0.0f, 1.0f, 1.0f};
    std::optional<float> aspect_;
    std::optional<math::Matrix4x4> worldToCamera_;
    std::optional<math::Matrix4x4> projection_;
    bool listed_ = false;
};

} // namespace engine::render
