#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/LayoutController.h"

namespace engine::ui {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
CLIMB_REFLECT_EXTERNAL(FitMode);

// Sizes its own rectangle to the min or preferred size of what is on its object (a layout
// group's content, a text's length), per axis, keeping the anchors.
class ContentSizeFitter : public core::Component, public LayoutController {
public:
    CLIMB_REFLECTED(ContentSizeFitter);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
    bool isSelfController() const override { return true; }
    bool isLayoutActive() const override { return isActiveAndEnabled(); }

protected:
    bool receivesFrameSteps() const override { return false; }

private:
    void fit(int axis, FitMode mode);
};

} // namespace engine::ui
