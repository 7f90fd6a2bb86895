#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// Events the EventSystem sends to components of UI objects.
enum UiEvent : unsigned {
    kUiPointerDown = 1u << 0,
    kUiPointerUp = 1u << 1,
    kUiPointerClick = 1u << 2,
    kUiInitializePotentialDrag = 1u << 3,
    kUiBeginDrag = 1u << 4,
    kUiDrag = 1u << 5,
    kUiEndDrag = 1u << 6,
    kUiSelect = 1u << 7,
    kUiDeselect = 1u << 8,
    kUiUpdateSelected = 1u << 9,
};

// Implemented by components that react to touches and selection (controls). A pointer event
// goes to the first enabled handler of that event found walking up from the touched graphic's
// object: the press goes to a down handler (else a click handler); the click fires on release
// when the click handler under the finger is the one that got the press; a drag goes to a
// drag handler, and starting a drag on another handler than the press one cancels the press
// (no click). Selection events go to the handlers on the selected object itself.
class UiEventHandler {
public:
    virtual ~UiEventHandler() = default;

    // The UiEvent bits this handler wants.
    virtual unsigned handledUiEvents() const = 0;

    virtual void onPointerDown(PointerEventData&) {}
    virtual void onPointerUp(PointerEventData&) {}
    virtual void onPointerClick(PointerEventData&) {}
    virtual void onInitializePotentialDrag(PointerEventData&) {}
    virtual void onBeginDrag(PointerEventData&) {}
    virtual void onDrag(PointerEventData&) {}
    virtual void onEndDrag(PointerEventData&) {}
    virtual void onSelect() {}
    virtual void onDeselect() {}
    // Every frame while selected.
    virtual void onUpdateSelected() {}
};

} // namespace engine::ui
