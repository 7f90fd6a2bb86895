/*
 * Fits a UI rectangle to the screen's safe area, working at the end of a frame instead of at once.
 * Enabling a component puts it in the shared list and registers its end-of-frame callback;
 * disabling undoes both. A new banner height or a size difference found by polling sets a flag,
 * and the callback turns that flag into one fit followed by the shared event.
 */
#include "CorvaneTools/Menus/Utils/SafeArea.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/reflect/Reflect.h"

#include <algorithm>

namespace CorvaneTools::Menus::Utils {

using engine::device::Screen;
using engine::math::Rect;
using engine::math::Vector2;
using engine::ui::RectTransform;

CLIMB_REFLECT(SafeArea) {
    type.base<engine::core::Component>()
        .field("usingAdsHeight", &SafeArea::usingAdsHeight)
        .staticMethod("AdsHeightChanged", &SafeArea::AdsHeightChanged, {"adsHeight"});
}

void SafeArea::AdsHeightChanged(float _adsHeight) {
    adsHeight = _adsHeight;
    for (SafeArea* area : safeAreas) {
        area->updateRectThisFrame = true;
    }
}

void SafeArea::onEnable() {
    // The search keeps a component from being listed twice.
    if (std::find(safeAreas.begin(), safeAreas.end(), this) == safeAreas.end()) {
        safeAreas.push_back(this);
    }
    updateRectThisFrame = true;
    // The callback captures this, so onDisable has to remove it by the stored id; an id of 0 means
    // nothing is registered.
    endOfFrameWork_ = engine::core::World::current().addEndOfFrameWork([this] { endOfFrame(); });
}

void SafeArea::onDisable() {
    std::erase(safeAreas, this);
    if (endOfFrameWork_ != 0) {
        engine::core::World::current().removeEndOfFrameWork(endOfFrameWork_);
        endOfFrameWork_ = 0;
    }
}

void SafeArea::onDestroy() {
    destroyed = true;
}

// Comparing also stores the current values, so a second call with nothing altered returns false. A
// missing rectangle counts as size (-1, -1), so its later appearance registers as a change.
bool SafeArea::dimensionsChanged() {
    Vector2 parentSize{-1, -1};
    if (RectTransform* parent = rectTransformParent.get()) {
        parentSize = parent->rect().size();
    }
    Vector2 ownSize{-1, -1};
    if (RectTransform* own = rectTransform.get()) {
        ownSize = own->rect().size();
    }
    const Rect safe = Screen::safeArea();
    const bool changed = parentSize != lastParentSize_ || ownSize != lastOwnSize_ ||
                         Screen::width() != lastScreenWidth_ ||
                         Screen::height() != lastScreenHeight_ || safe.x != lastSafeArea_.x ||
                         safe.y != lastSafeArea_.y || safe.width != lastSafeArea_.width ||
                         safe.height != lastSafeArea_.height;
    lastParentSize_ = parentSize;
    lastOwnSize_ = ownSize;
    lastScreenWidth_ = Screen::width();
    lastScreenHeight_ = Screen::height();
    lastSafeArea_ = safe;
    return changed;
}

void SafeArea::endOfFrame() {
    if (dimensionsChanged()) {
        updateRectThisFrame = true;
    }
    if (!updateRectThisFrame) {
        return;
    }
    // Cleared before the fit and the event, so a request made by a listener survives until the
    // next end of frame.
    updateRectThisFrame = false;
    UpdateRect();
    OnSafeAreaChanged.invoke();
}

void SafeArea::UpdateRect() {
    if (destroyed) {
        return;
    }
    if (!rectTransform || !rectTransformParent) {
        rectTransform = RectTransform::of(transform());
        engine::core::Transform* parent = transform().parent();
        rectTransformParent = parent != nullptr ? RectTransform::of(*parent) : nullptr;
    }
    RectTransform* own = rectTransform.get();
    RectTransform* parent = rectTransformParent.get();
    const float screenWidth = static_cast<float>(Screen::width());
    const float screenHeight = static_cast<float>(Screen::height());
    if (own == nullptr || parent == nullptr || screenWidth <= 0 || screenHeight <= 0) {
        return;
    }
    const Vector2 p = parent->rect().size();
    Rect s = Screen::safeArea();
    if (usingAdsHeight) {
        s.height -= adsHeight;
        s.y += adsHeight;
    }
    // Scales screen pixels to the parent's units. With a 540x960 parent, a 1080x1920 screen, safe
    // area (0, 60, 1080, 1800) and a banner of 100, s becomes (0, 160, 1080, 1700), r is (0, 80,
    // 540, 850) and the size delta is (0, -110).
    const Rect r{p.x * s.x / screenWidth, p.y * s.y / screenHeight, p.x * s.width / screenWidth,
                 p.y * s.height / screenHeight};
    own->setOffsetMin({r.x, r.y});
    own->setSizeDelta({r.width - p.x, r.height - p.y});
    // Remember what this fit was made for and what it left, so that only later changes (by
    // other code too) ask for another.
    lastParentSize_ = parent->rect().size();
    // Without this, the next poll would take the fit's own resize for an outside change.
    lastOwnSize_ = own->rect().size();
}

} // namespace CorvaneTools::Menus::Utils
