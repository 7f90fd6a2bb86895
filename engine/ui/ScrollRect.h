#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventHandler.h"

namespace engine::ui {

enum class MovementType { Unrestricted, Elastic, Clamped };
CLIMB_REFLECT_EXTERNAL(MovementType);

// Scrolls `content` inside `viewport` (its own rectangle when none) by dragging. Clamped keeps
// the content covering the viewport; Elastic lets it be pulled past the edges with growing
// resistance and springs back (smoothly, `elasticity` seconds) when released; Unrestricted
// does neither. With inertia the content keeps moving after release, slowing by
// decelerationRate per second. Motion runs on unscaled time. Put a RectMask on the viewport
// to clip the content.
class ScrollRect : public core::Component, public UiEventHandler {
public:
    CLIMB_REFLECTED(ScrollRect);

    object::Ref<RectTransform> content;
    object::Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    reflect::EditorEvent<math::Vector2> onValueChanged;

    // 0 shows the start (left, bottom), 1 the end (right, top).
    math::Vector2 normalizedPosition() const;
    void setNormalizedPosition(math::Vector2 position);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float value);

    math::Vector2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    unsigned handledUiEvents() const override;
    void onInitializePotentialDrag(PointerEventData& data) override;
    void onBeginDrag(PointerEventData& data) override;
    void onDrag(PointerEventData& data) override;
    void onEndDrag(PointerEventData& data) override;

protected:
    void onDisable() override;
    void onLateUpdate() override;

private:
    RectTransform* viewRect() const;
    math::Rect viewBounds() const;
    // Content bounds in the viewport's space, grown to the viewport's size on axes where the
    // content is smaller (placed by the content's pivot).
    math::Rect contentBounds() const;
    // How far the content moved by `delta` must move back to cover the viewport.
    math::Vector2 calculateOffset(math::Vector2 delta) const;
    void setContentPosition(math::Vector2 position);
    bool pointerInView(math::Vector2 screen, math::Vector2& local) const;

    bool dragging_ = false;
    math::Vector2 pointerStart_;
    math::Vector2 contentStart_;
    math::Vector2 velocity_;
    math::Vector2 previousPosition_;
    math::Vector2 lastReported_;
};

} // namespace engine::ui
