#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflected.h"

namespace engine::ui {

// Clips everything below its object to its rectangle: nothing outside is drawn (draw items
// carry the clip rectangle for a scissor test) and touches outside do not hit what is below.
// Screen-space layers only; the clip is the screen-aligned bounds of the rectangle.
class RectMask : public core::Component {
public:
    CLIMB_REFLECTED(RectMask);

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine::ui
