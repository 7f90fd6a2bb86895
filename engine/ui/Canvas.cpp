/*
 * Works out which canvas governs which and fits root overlay canvases to the screen. Every
 * question about roots, layers or render mode rests on parentCanvas, which climbs the transforms
 * afresh at each call. Enabling registers the canvas with UiSystem and fits it at once. After
 * that, fitToScreen writes the rectangle and records the inputs it used in fitted_, and
 * screenFitChanged compares that record with the present inputs.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Screen.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(RenderMode) {
    type.name("engine.ui.RenderMode")
        .enumerator("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .enumerator("WorldSpace", RenderMode::WorldSpace);
}

// scaleFactor is bound to its setter, so a value set through reflection goes through the same
// positive check as one set from code.
CLIMB_REFLECT(Canvas) {
    type.name("engine.ui.Canvas");
    type.base<core::Component>()
        .property("renderMode", &Canvas::renderMode, &Canvas::setRenderMode)
        .property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder)
        .property("overrideSorting", &Canvas::overrideSorting, &Canvas::setOverrideSorting)
        .property("scaleFactor", &Canvas::scaleFactor, &Canvas::setScaleFactor);
}

namespace {

// The tolerance grows with b, the reference value: about 0.096 around 960, but never tighter than
// 0.0001.
bool near(float a, float b) {
    return std::fabs(a - b) <= 1e-4f * std::fmax(1.0f, std::fabs(b));
}

bool near(const math::Vector3& a, const math::Vector3& b) {
    return near(a.x, b.x) && near(a.y, b.y) && near(a.z, b.z);
}

// For a unit quaternion w is the cosine of half the angle, and q and -q are the same rotation,
// hence the absolute value. The limit lets through about 0.16 degrees.
bool nearIdentity(const math::Quaternion& q) {
    return std::fabs(q.w) >= 1.0f - 1e-6f;
}

} // namespace

// Zero, negative and NaN all fail the comparison and become 1, which keeps the division by the
// factor in applyScreenFit valid.
void Canvas::setScaleFactor(float factor) {
    scaleFactor_ = factor > 0.0f ? factor : 1.0f;
}

RectTransform* Canvas::rectTransform() const {
    return RectTransform::of(transform());
}

// Starts at the parent, so a canvas never finds itself. A disabled canvas is passed over and the
// climb goes on above it. Objects with a RectTransform answer from its parts, plain transforms
// need a component lookup.
Canvas* Canvas::parentCanvas() const {
    for (core::Transform* t = transform().parent(); t; t = t->parent()) {
        const RectTransform* rect = RectTransform::of(*t);
        Canvas* canvas = rect ? rect->parts().canvas : t->sceneObject().getComponent<Canvas>();
        if (canvas && canvas->enabled()) {
            return canvas;
        }
    }
    return nullptr;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    while (Canvas* above = root->parentCanvas()) {
        root = above;
    }
    return *root;
}

// Repeats the climb of rootCanvas, which is not const. A nested canvas's own renderMode_ has no
// effect here.
RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = this;
    while (const Canvas* above = root->parentCanvas()) {
        root = above;
    }
    return root->renderMode_;
}

void Canvas::onEnable() {
    if (rectTransform() == nullptr) {
        log::Log::error("Canvas on '{}' needs a RectTransform; it is not drawn",
                        sceneObject().name());
        return;
    }
    enableSequence_ = UiSystem::instance().addCanvas(*this);
    // Sizes read before the first layout pass already see the screen.
    fitToScreen();
}

void Canvas::onDisable() {
    UiSystem::instance().removeCanvas(*this);
}

// An enabled scaler wins over the stored factor. As applyScreenFit stores the result, the last
// scaler value stays in force once the scaler is disabled.
float Canvas::screenScaleFactor(math::Vector2 screen) const {
    const RectTransform* rt = rectTransform();
    const CanvasScaler* scaler = rt ? rt->parts().scaler : nullptr;
    if (scaler && scaler->enabled()) {
        const float factor = scaler->computeScaleFactor(screen, device::Screen::dpi());
        return factor > 0.0f ? factor : 1.0f;
    }
    return scaleFactor_;
}

// Outside overlay mode only the mode is filled in, so a change of screen size does not count as a
// change for a world-space canvas.
Canvas::ScreenFit Canvas::currentFit() const {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr || renderMode_ != RenderMode::ScreenSpaceOverlay) {
        return {renderMode_};
    }
    return {renderMode_,
            device::Screen::width(),
            device::Screen::height(),
            device::Screen::dpi(),
            scaleFactor_,
            rt->version()};
}

bool Canvas::screenFitChanged() const {
    return currentFit() != fitted_;
}

void Canvas::fitToScreen() {
    applyScreenFit();
    // Recorded after the fit, because the fit itself changes the scale factor and the pose;
    // recorded earlier, its own writes would look like a new change.
    fitted_ = currentFit();
}

void Canvas::applyScreenFit() {
    RectTransform* rt = rectTransform();
    if (rt == nullptr || renderMode_ != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) {
        return;
    }
    const float width = static_cast<float>(device::Screen::width());
    const float height = static_cast<float>(device::Screen::height());
    setScaleFactor(screenScaleFactor({width, height}));
    const float s = scaleFactor_;
    // With both anchors on one point, sizeDelta is the full size. A 1920 x 1080 screen at factor 2
    // gives 960 x 540 units, centred on pixel (960, 540) and scaled by 2.
    rt->setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({width / s, height / s});

    // Screen pixels are the world space of an overlay canvas, whatever its parent does.
    const math::Vector3 centre{width * 0.5f, height * 0.5f, 0.0f};
    // The pose is written only when it is off by more than the tolerance, so rounding in the
    // values read back does not cause a write on each pass.
    if (!near(rt->position(), centre)) {
        rt->setPosition(centre);
    }
    if (!nearIdentity(rt->rotation())) {
        rt->setRotation(math::Quaternion::identity);
    }
    math::Vector3 scale{s, s, s};
    if (core::Transform* p = rt->parent()) {
        const math::Vector3 parentScale = p->lossyScale();
        // Cancels the parent's scale: factor 2 under a parent scaled 0.5 needs a local scale of 4.
        // A parent axis of zero cannot be cancelled, so the factor is kept as it is.
        auto divide = [](float a, float b) {
            return b != 0.0f ? a / b : a;
        };
        scale = {divide(s, parentScale.x), divide(s, parentScale.y), divide(s, parentScale.z)};
    }
    if (!near(rt->localScale(), scale)) {
        rt->setLocalScale(scale);
    }
}

} // namespace engine::ui
