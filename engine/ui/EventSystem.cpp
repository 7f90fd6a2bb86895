/*
 * Turns each frame's touches into calls on UI handler components and keeps the current selection.
 * onUpdate brings layout and raycast lists up to date, gives each touch a slot in pointers_, and
 * processTouch hit-tests it and passes it to press, move or release by phase. A press stores its
 * press and drag targets as references, and live() checks them again before later events, because
 * a handler may disable or remove them in between. The mouse is handled after the touches and
 * never enters that path. Selection changes go through setSelectedGameObject, both from press and
 * from outside callers.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <vector>

namespace engine::ui {

CLIMB_REFLECT(EventSystem) {
    type.name("engine.ui.EventSystem");
    type.base<core::Component>().field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

namespace {

// Kept in order of enabling, so the last entry is the current system. The function-local static is
// built on first use, whatever the order of static initialisation.
std::vector<EventSystem*>& enabledSystems() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// The event handlers among an object's components.
const UiParts& handlersOf(const core::SceneObject& object, UiParts& scratch) {
    // An object with a RectTransform hands out the parts held there. The scratch copy is filled
    // only for plain transforms, and such a result lasts only until scratch is updated again.
    if (const RectTransform* rect = RectTransform::of(object.transform())) {
        return rect->parts();
    }
    scratch.update(object);
    return scratch;
}

// The first enabled component handling `event`, from `start` up to the root.
core::Component* findHandler(core::SceneObject* start, unsigned event) {
    UiParts scratch;
    // Stops at the nearest match, so a touch on a label inside a button finds the button. A
    // disabled handler is passed over and the walk goes on to its parents.
    for (core::Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        const UiParts& parts = handlersOf(t->sceneObject(), scratch);
        for (int i = 0; i < parts.handlerCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if ((parts.handlerInterfaces[k]->handledUiEvents() & event) != 0 &&
                parts.handlers[k]->isActiveAndEnabled()) {
                return parts.handlers[k];
            }
        }
    }
    return nullptr;
}

core::SceneObject* objectOf(Graphic* graphic) {
    return graphic ? &graphic->sceneObject() : nullptr;
}

// The handler behind a stored reference, if it is still there and wants `event`.
UiEventHandler* live(const object::Ref<core::Component>& ref, unsigned event) {
    core::Component* component = ref.get();
    if (component == nullptr || !component->isActiveAndEnabled()) {
        return nullptr;
    }
    // Component and UiEventHandler are separate bases of a handler class, so getting from one to
    // the other takes a dynamic_cast.
    auto* handler = dynamic_cast<UiEventHandler*>(component);
    return handler && (handler->handledUiEvents() & event) != 0 ? handler : nullptr;
}

// Reaches every matching handler on this one object and does not climb to its parents, unlike
// findHandler.
template <class Fn>
void sendToObject(core::SceneObject* object, unsigned event, Fn&& fn) {
    if (object == nullptr) {
        return;
    }
    UiParts scratch;
    const UiParts parts = handlersOf(*object, scratch); // a copy: handlers may change the object
    for (int i = 0; i < parts.handlerCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Checked right before each call, so a handler disabled by an earlier one in this loop
        // gets nothing.
        if ((parts.handlerInterfaces[k]->handledUiEvents() & event) != 0 &&
            parts.handlers[k]->isActiveAndEnabled()) {
            fn(*parts.handlerInterfaces[k]);
        }
    }
}

} // namespace

EventSystem* EventSystem::current() {
    auto& systems = enabledSystems();
    return systems.empty() ? nullptr : systems.back();
}

void EventSystem::onEnable() {
    auto& systems = enabledSystems();
    // Erasing first keeps the list free of duplicates and moves a system that is enabled again to
    // the back.
    std::erase(systems, this);
    systems.push_back(this);
}

void EventSystem::onDisable() {
    std::erase(enabledSystems(), this);
    // Pointers and selection are dropped directly, so no pointer-up, end-drag or deselect events
    // go out from here.
    for (Pointer& pointer : pointers_) {
        pointer = Pointer{};
    }
    mouse_ = Pointer{};
    selected_.reset();
}

const EventSystem::Pointer* EventSystem::find(int pointerId) const {
    if (pointerId == kMousePointerId) {
        return mouseSeen_ ? &mouse_ : nullptr;
    }
    for (const Pointer& pointer : pointers_) {
        // The inUse test matters because an empty slot has id 0, which is also a valid finger id.
        if (pointer.inUse && pointer.id == pointerId) {
            return &pointer;
        }
    }
    return nullptr;
}

bool EventSystem::isPointerOverGameObject() const {
    return isPointerOverGameObject(kMousePointerId);
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    const Pointer* pointer = find(pointerId);
    return pointer != nullptr && pointer->overUi;
}

Graphic* EventSystem::pointerHit(int pointerId) const {
    const Pointer* pointer = find(pointerId);
    return pointer ? pointer->hit.get() : nullptr;
}

core::SceneObject* EventSystem::currentSelectedGameObject() const {
    return selected_.get();
}

void EventSystem::setSelectedGameObject(core::SceneObject* object) {
    // selecting_ makes a nested call from onDeselect or onSelect do nothing, which prevents
    // recursion. Selecting the same object again sends no events.
    if (selecting_ || object == selected_.get()) {
        return;
    }
    selecting_ = true;
    core::SceneObject* previous = selected_.get();
    // Stored before the events go out, so both handlers already see the new object as the current
    // selection.
    selected_ = object;
    sendToObject(previous, kUiDeselect, [](UiEventHandler& h) { h.onDeselect(); });
    sendToObject(object, kUiSelect, [](UiEventHandler& h) { h.onSelect(); });
    selecting_ = false;
}

EventSystem::Pointer* EventSystem::slotFor(int fingerId) {
    Pointer* free = nullptr;
    // The whole array is searched for the finger before a free slot is taken, since a free one may
    // come earlier. When all slots are taken the result is null and onUpdate skips the touch.
    for (Pointer& pointer : pointers_) {
        if (pointer.inUse && pointer.id == fingerId) {
            return &pointer;
        }
        if (!pointer.inUse && free == nullptr) {
            free = &pointer;
        }
    }
    if (free != nullptr) {
        *free = Pointer{};
        free->id = fingerId;
        free->inUse = true;
    }
    return free;
}

// The event data is a snapshot: what a handler writes into it does not reach the pointer, except
// for useDragThreshold, which press copies back.
PointerEventData EventSystem::eventData(const Pointer& pointer) const {
    PointerEventData data;
    data.pointerId = pointer.id;
    data.position = pointer.position;
    data.pressPosition = pointer.pressPosition;
    data.delta = pointer.delta;
    data.hit = pointer.hit.get();
    data.useDragThreshold = pointer.useDragThreshold;
    data.dragging = pointer.dragging;
    return data;
}

void EventSystem::onUpdate() {
    UiSystem& ui = UiSystem::instance();
    // Layout comes before any raycast, so that touches are tested against this frame's rectangles.
    ui.updateLayout();
    ui.collectRaycastTargets();

    // Fingers lifted last frame are gone now.
    for (Pointer& pointer : pointers_) {
        pointer.seen = false;
    }
    for (const input::Touch& touch : input::Input::touches()) {
        if (Pointer* pointer = slotFor(touch.fingerId)) {
            pointer->seen = true;
            processTouch(*pointer, touch);
        }
    }
    for (Pointer& pointer : pointers_) {
        // This also frees the slots of touches that ended last frame. Their press and drag
        // references were cleared then, so release finds nobody to call.
        if (pointer.inUse && !pointer.seen) {
            // Vanished without a release (input reset): cancel quietly.
            PointerEventData data = eventData(pointer);
            release(pointer, data, true);
            pointer = Pointer{};
        }
    }
    updateMouse();

    core::SceneObject* selected = selected_.get();
    // An object hidden while selected loses the selection here, before it could get another
    // onUpdateSelected.
    if (selected != nullptr && !selected->activeInHierarchy()) {
        setSelectedGameObject(nullptr);
        selected = nullptr;
    }
    sendToObject(selected, kUiUpdateSelected, [](UiEventHandler& h) { h.onUpdateSelected(); });
}

void EventSystem::processTouch(Pointer& pointer, const input::Touch& touch) {
    Graphic* hit = UiSystem::instance().raycast(touch.position);
    pointer.hit = hit;
    pointer.overUi = hit != nullptr;
    // Must be taken before position is overwritten. For a new slot the old position means nothing,
    // which is why Began sets delta back to zero.
    pointer.delta = touch.position - pointer.position;
    pointer.position = touch.position;
    switch (touch.phase) {
    case input::TouchPhase::Began: {
        pointer.pressPosition = touch.position;
        pointer.delta = {};
        PointerEventData data = eventData(pointer);
        press(pointer, data);
        break;
    }
    case input::TouchPhase::Moved:
    // A stationary touch has zero delta, so move sends nothing for it.
    case input::TouchPhase::Stationary: {
        PointerEventData data = eventData(pointer);
        move(pointer, data);
        break;
    }
    case input::TouchPhase::Ended:
    case input::TouchPhase::Cancelled: {
        PointerEventData data = eventData(pointer);
        release(pointer, data, touch.phase == input::TouchPhase::Cancelled);
        // Still reported as over (or not) for the rest of this frame; freed next frame.
        pointer.press.reset();
        // With both references gone, next frame's cleanup cannot send a second release. hit,
        // overUi and inUse stay for queries.
        pointer.drag.reset();
        pointer.dragging = false;
        break;
    }
    }
}

void EventSystem::press(Pointer& pointer, PointerEventData& data) {
    core::SceneObject* target = objectOf(pointer.hit.get());
    // The selectable may be any ancestor of the hit graphic. When there is none, or nothing was
    // hit, the selection is cleared.
    core::Component* selectable = findHandler(target, kUiSelect);
    setSelectedGameObject(selectable ? &selectable->sceneObject() : nullptr);

    core::Component* down = findHandler(target, kUiPointerDown);
    // A pointer-down handler wins even if a click handler sits nearer to the graphic. The click
    // handler is remembered only when nobody takes the press.
    pointer.press = down ? down : findHandler(target, kUiPointerClick);
    pointer.eligibleForClick = true;
    pointer.dragging = false;
    if (UiEventHandler* handler = live(pointer.press, kUiPointerDown)) {
        handler->onPointerDown(data);
    }
    // Searched separately from the press target, so a button can take the press while a parent
    // takes the drag.
    pointer.drag = findHandler(target, kUiDrag);
    data.useDragThreshold = true;
    if (UiEventHandler* handler = live(pointer.drag, kUiInitializePotentialDrag)) {
        handler->onInitializePotentialDrag(data);
    }
    // onInitializePotentialDrag may have turned the threshold off in data; move reads the choice
    // from the pointer in later frames.
    pointer.useDragThreshold = data.useDragThreshold;
}

void EventSystem::move(Pointer& pointer, PointerEventData& data) {
    UiEventHandler* drag = live(pointer.drag, kUiDrag);
    if (drag == nullptr) {
        return;
    }
    const bool moving = pointer.delta.sqrMagnitude() > 0.0f;
    if (!pointer.dragging && moving) {
        // Measured from the press position, not from the last frame, so slow movement adds up.
        // With a threshold of 10, going from (100, 100) to (106, 108) is a distance of exactly 10
        // and starts the drag.
        const float distance = (pointer.position - pointer.pressPosition).magnitude();
        if (!pointer.useDragThreshold || distance >= pixelDragThreshold) {
            pointer.dragging = true;
            data.dragging = true;
            if (UiEventHandler* begin = live(pointer.drag, kUiBeginDrag)) {
                begin->onBeginDrag(data);
            }
            // When one component handles both, the press is kept and a click may still follow on
            // release; data.dragging lets the handler tell.
            if (pointer.press.get() != pointer.drag.get()) {
                // Dragging something else than what was pressed: no click.
                if (UiEventHandler* up = live(pointer.press, kUiPointerUp)) {
                    up->onPointerUp(data);
                }
                pointer.press.reset();
                pointer.eligibleForClick = false;
            }
        }
    }
    if (pointer.dragging && moving) {
        // Looked up again because onBeginDrag may have disabled the handler. The frame that starts
        // a drag also sends its first onDrag.
        if (UiEventHandler* handler = live(pointer.drag, kUiDrag)) {
            handler->onDrag(data);
        }
    }
}

void EventSystem::release(Pointer& pointer, PointerEventData& data, bool cancelled) {
    core::Component* pressed = pointer.press.get();
    if (UiEventHandler* up = live(pointer.press, kUiPointerUp)) {
        up->onPointerUp(data);
    }
    if (!cancelled && pointer.eligibleForClick && pressed != nullptr) {
        // The click handler is searched again from the graphic now under the finger, so lifting
        // elsewhere gives no click. It must be the very component that took the press: a handler
        // that takes only the press blocks the click of a parent.
        core::Component* clickTarget = findHandler(objectOf(pointer.hit.get()), kUiPointerClick);
        if (clickTarget == pressed) {
            if (UiEventHandler* click = live(pointer.press, kUiPointerClick)) {
                click->onPointerClick(data);
            }
        }
    }
    // A cancelled touch loses its click but still ends its drag, so each handler can undo what it
    // began.
    if (pointer.dragging) {
        if (UiEventHandler* end = live(pointer.drag, kUiEndDrag)) {
            end->onEndDrag(data);
        }
    }
}

void EventSystem::updateMouse() {
    const input::InputState& state = input::Input::state();
    // Once set, mouseSeen_ stays set. Until the mouse shows some activity, find returns null for
    // it and it counts as over nothing.
    if (!mouseSeen_) {
        mouseSeen_ = state.mouseDelta().sqrMagnitude() > 0.0f ||
                     state.mousePosition() != math::Vector2::zero || state.mouseButton(0) ||
                     state.mouseButton(1) || state.mouseButton(2);
    }
    if (!mouseSeen_) {
        return;
    }
    mouse_.id = kMousePointerId;
    mouse_.inUse = true;
    mouse_.position = state.mousePosition();
    Graphic* hit = UiSystem::instance().raycast(mouse_.position);
    mouse_.hit = hit;
    mouse_.overUi = hit != nullptr;
}

} // namespace engine::ui
