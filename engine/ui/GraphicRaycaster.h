#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflected.h"

namespace engine::ui {

// Makes the graphics of a screen-space drawing layer (the canvas on the same object, a root
// canvas or one that overrides sorting) hit-testable by the EventSystem. Layers without an
// enabled raycaster are drawn but never catch touches.
class GraphicRaycaster : public core::Component {
public:
    CLIMB_REFLECTED(GraphicRaycaster);

protected:
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine::ui
