#pragma once

#include "engine/core/Component.h"
#include "engine/input/InputState.h"
#include "engine/math/Vector2.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/UiEventHandler.h"

#include <array>

namespace engine::core {
class SceneObject;
}

namespace engine::ui {

class Graphic;

// Feeds touches to the UI. Each frame, early (kExecutionOrder -2000, so game code reading
// "is this finger over the UI" in its own per-frame step sees this frame's answer), it runs
// the layout pass, hit-tests every touch of engine::input::Input against the screen-space
// layers that have a GraphicRaycaster (topmost layer by sorting order, then the last drawn
// graphic) and dispatches press, release, click, drag and selection events (see
// UiEventHandler). Pressing outside any selectable clears the selection; the selected object
// gets onUpdateSelected every frame (text fields type there).
//
// The mouse pointer (kMousePointerId) only hovers: it is hit-tested for
// isPointerOverGameObject() once the mouse has moved or a button was pressed. Mouse clicks
// reach the UI as finger 0 when the input state lets the mouse drive touches.
//
// One per scene; current() is the most recently enabled one.
class EventSystem : public core::Component {
public:
    CLIMB_REFLECTED(EventSystem);

    static constexpr int kExecutionOrder = -2000;
    static constexpr int kMousePointerId = -1;

    static EventSystem* current();

    // Pixels a finger must move before a drag starts (unless the drag handler asks for none).
    float pixelDragThreshold = 10.0f;

    // Whether the pointer is over a raycast-target graphic this frame. Without an argument,
    // the mouse pointer.
    bool isPointerOverGameObject() const;
    bool isPointerOverGameObject(int pointerId) const;
    bool isPointerOverUi(int pointerId) const { return isPointerOverGameObject(pointerId); }
    // The graphic under the pointer this frame, or null.
    Graphic* pointerHit(int pointerId) const;

    core::SceneObject* currentSelectedGameObject() const;
    // Sends deselect to the previous object's handlers and select to the new one's.
    void setSelectedGameObject(core::SceneObject* object);

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    struct Pointer {
        int id = 0;
        bool inUse = false;
        bool seen = false;
        bool overUi = false;
        object::Ref<Graphic> hit;
        math::Vector2 position;
        math::Vector2 pressPosition;
        math::Vector2 delta;
        object::Ref<core::Component> press;
        object::Ref<core::Component> drag;
        bool dragging = false;
        bool eligibleForClick = false;
        bool useDragThreshold = true;
    };

    Pointer* slotFor(int fingerId);
    const Pointer* find(int pointerId) const;
    void processTouch(Pointer& pointer, const input::Touch& touch);
    void press(Pointer& pointer, PointerEventData& data);
    void move(Pointer& pointer, PointerEventData& data);
    void release(Pointer& pointer, PointerEventData& data, bool cancelled);
    void updateMouse();
    PointerEventData eventData(const Pointer& pointer) const;

    std::array<Pointer, input::InputState::kMaxTouches> pointers_{};
    Pointer mouse_;
    bool mouseSeen_ = false;
    object::Ref<core::SceneObject> selected_;
    bool selecting_ = false;
};

} // namespace engine::ui
