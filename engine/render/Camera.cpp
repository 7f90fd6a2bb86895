/*
 * Converts points between world, viewport and screen space and keeps the list of enabled cameras.
 * World points pass through the view matrix, then the projection, then the pixel rectangle; the
 * inverse functions walk the same path back, and rays are built from two such inverse points.
 * Throughout, z carries the distance along the view direction, not a depth-buffer value, so a
 * converted point can be converted back. Enabling and disabling maintain the shared registry that
 * main(), all() and allInDrawOrder() read.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace engine::render {

using math::Matrix4x4;
using math::Vector3;
using math::Vector4;

namespace {

// Created on first use, so it exists however early a camera registers. The pointers don't own
// their cameras, and their order is the order of enabling.
std::vector<Camera*>& registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Rigid inverse of a camera pose: the rows are the camera's axes.
Matrix4x4 viewOf(const Vector3& position, const math::Quaternion& rotation) {
    const Vector3 x = rotation * Vector3::right;
    const Vector3 y = rotation * Vector3::up;
    const Vector3 z = rotation * Vector3::forward;
    Matrix4x4 view = Matrix4x4::identity;
    // The last column moves the camera to the origin: a point 10 units straight ahead of it gets
    // view z 10.
    view.setRow(0, Vector4(x, -Vector3::dot(x, position)));
    view.setRow(1, Vector4(y, -Vector3::dot(y, position)));
    view.setRow(2, Vector4(z, -Vector3::dot(z, position)));
    return view;
}

} // namespace

Camera::~Camera() {
    // Keeps a dangling pointer out of the registry; if the camera was already disabled, listed_
    // makes this do nothing.
    onDisable();
}

math::Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(device::Screen::width());
    const auto h = static_cast<float>(device::Screen::height());
    // The viewport is a fraction of the screen: x 0.5 and width 0.5 on a 1920-pixel-wide screen
    // give a left edge of 960 and a width of 960.
    return {viewport_.x * w, viewport_.y * h, viewport_.width * w, viewport_.height * h};
}

// An explicit aspect wins; otherwise it follows the pixel rectangle, with 1 when that has no
// height.
float Camera::aspect() const {
    if (aspect_) {
        return *aspect_;
    }
    const math::Rect pixels = pixelRect();
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (worldToCamera_) {
        return *worldToCamera_;
    }
    // Built from position and rotation alone, so the transform's scale has no effect on the view.
    return viewOf(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (projection_) {
        return *projection_;
    }
    if (orthographic) {
        // orthographicSize is half the visible height: size 5 at aspect 1.6 shows 16 by 10 units.
        const float halfHeight = orthographicSize;
        const float halfWidth = halfHeight * aspect();
        return Matrix4x4::orthographic(-halfWidth, halfWidth, -halfHeight, halfHeight,
                                       nearClipPlane, farClipPlane);
    }
    return Matrix4x4::perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::worldToViewportPoint(const Vector3& world) const {
    const Vector3 view = worldToCameraMatrix().multiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // In perspective, w is 0 for a point in the camera's own plane; the tiny substitute avoids
    // dividing by zero and throws x and y far out instead.
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    // x and y go from -1..1 to 0..1, so the centre, 0, becomes 0.5.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::worldToScreenPoint(const Vector3& world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vector3 Camera::viewportToWorldPoint(const Vector3& viewport) const {
    // Clip depth of the view distance, then back through the inverse projection. The
    // projection's last two rows depend on view z only (perspective or orthographic).
    const Matrix4x4 projection = projectionMatrix();
    const float z = viewport.z;
    const float clipZ = projection(2, 2) * z + projection(2, 3);
    const float clipW = projection(3, 2) * z + projection(3, 3);
    const Vector4 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f,
                      clipW != 0.0f ? clipZ / clipW : 0.0f, 1.0f};
    const Vector4 view = projection.inverse() * ndc;
    // The inverse projection leaves a w other than 1 in perspective, so it has to be divided out.
    // If w is 0, the view-space origin is used.
    const Vector3 viewPoint =
        view.w != 0.0f ? Vector3{view.x / view.w, view.y / view.w, view.z / view.w} : Vector3{};
    return cameraToWorldMatrix().multiplyPoint3x4(viewPoint);
}

Vector3 Camera::screenToWorldPoint(const Vector3& screen) const {
    return viewportToWorldPoint(screenToViewportPoint(screen));
}

Vector3 Camera::screenToViewportPoint(const Vector3& screen) const {
    const math::Rect pixels = pixelRect();
    // Offsets are removed before scaling: with a left edge of 960 and a width of 960, screen x
    // 1440 becomes 0.5. An empty rectangle gives 0 instead of a division by zero.
    return {pixels.width != 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f,
            pixels.height != 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f, screen.z};
}

Vector3 Camera::viewportToScreenPoint(const Vector3& viewport) const {
    const math::Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height,
            viewport.z};
}

// Going through points on both clip planes serves perspective and orthographic cameras alike. The
// ray starts on the near plane, not at the camera, and the z passed in is ignored.
Ray Camera::viewportPointToRay(const Vector3& viewport) const {
    const Vector3 nearPoint = viewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    const Vector3 farPoint = viewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
    return {nearPoint, (farPoint - nearPoint).normalized()};
}

Ray Camera::screenPointToRay(const Vector3& screen) const {
    return viewportPointToRay(screenToViewportPoint(screen));
}

// Among several tagged cameras the one enabled first wins. Without a tagged one the first enabled
// camera stands in, and the result is null if none is enabled.
Camera* Camera::main() {
    for (Camera* camera : registry()) {
        if (camera->sceneObject().tag() == kMainCameraTag) {
            return camera;
        }
    }
    return registry().empty() ? nullptr : registry().front();
}

// A view of the live registry: enabling or disabling a camera while iterating can invalidate it.
// allInDrawOrder() fills a separate list.
std::span<Camera* const> Camera::all() {
    return registry();
}

void Camera::allInDrawOrder(std::vector<Camera*>& out) {
    out.assign(registry().begin(), registry().end());
    // Insertion sort: stable and allocation-free for the few cameras of a scene.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Camera* camera = out[i];
        std::size_t j = i;
        // Strictly greater keeps cameras of equal depth in their enabling order; depths 2, 0, 1
        // become 0, 1, 2.
        for (; j > 0 && out[j - 1]->depth > camera->depth; --j) {
            out[j] = out[j - 1];
        }
        out[j] = camera;
    }
}

void Camera::onEnable() {
    // The flag keeps a camera from being listed twice.
    if (!listed_) {
        listed_ = true;
        registry().push_back(this);
    }
}

void Camera::onDisable() {
    if (listed_) {
        listed_ = false;
        std::erase(registry(), this);
    }
}

CLIMB_REFLECT_EXTERNAL(CameraClearMode) {
    type.enumerator("SolidColor", CameraClearMode::SolidColor)
        .enumerator("DepthOnly", CameraClearMode::DepthOnly)
        .enumerator("Nothing", CameraClearMode::Nothing);
}

// The viewport goes through its setter, while the other fields are written directly. The explicit
// aspect and the replacement matrices aren't registered here.
CLIMB_REFLECT(Camera) {
    type.base<core::Component>()
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearMode", &Camera::clearMode)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .property("viewport", &Camera::viewport, &Camera::setViewport);
}

} // namespace engine::render
