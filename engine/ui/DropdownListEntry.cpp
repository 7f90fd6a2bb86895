/*
 * Passes a click on a list item or the blocker on to the Dropdown, and does nothing once that is
 * gone.
 */
#include "engine/ui/DropdownListEntry.h"

#include "engine/ui/Dropdown.h"

namespace engine::ui {

void DropdownListEntry::onPointerClick(PointerEventData&) {
    if (Dropdown* d = dropdown.get()) {
        if (index >= 0) {
            d->chooseItem(index);
        } else {
            d->hide();
        }
    }
}

} // namespace engine::ui
