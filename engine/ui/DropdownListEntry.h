#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/UiEventHandler.h"

namespace engine::ui {

class Dropdown;

// On the items of an open Dropdown's list (index >= 0: chooses that option) and on its
// blocker (index -1: closes the list).
class DropdownListEntry : public core::Component, public UiEventHandler {
public:
    object::Ref<Dropdown> dropdown;
    int index = -1;

    // Takes the press too, so that the click is its own (not the Dropdown's above it).
    unsigned handledUiEvents() const override { return kUiPointerDown | kUiPointerClick; }
    void onPointerClick(PointerEventData& data) override;

protected:
    bool receivesFrameSteps() const override { return false; }
};

} // namespace engine::ui
