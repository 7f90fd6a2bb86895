#pragma once

#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// A control that raises onClick when a finger is released over it after pressing it (while
// active and interactable).
class Button : public Selectable {
public:
    CLIMB_REFLECTED(Button);

    reflect::EditorEvent<> onClick;

    // Raises onClick as a click would (when active and interactable).
    void press();

    unsigned handledUiEvents() const override;
    void onPointerClick(PointerEventData& data) override;
};

} // namespace engine::ui
