#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Base of the layout components whose settings are plain fields (layout groups, layout
// elements, size fitters). Being enabled or disabled is a layout change; while enabled, the
// layout pass asks settingsChanged() every time to see edits of the fields, which cannot
// notify it.
class LayoutComponent : public core::Component {
public:
    // Compares the settings with the copy taken at the last call (or when enabled) and takes
    // a new one; true when they differ.
    virtual bool settingsChanged() = 0;

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;

    // Copies `now` into `seen`; true when they differed.
    template <class T>
    static bool refreshCopy(T& seen, const T& now) {
        if (seen == now) {
            return false;
        }
        seen = now;
        return true;
    }
};

} // namespace engine::ui
