#pragma once

#include "engine/reflect/Reflected.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutController.h"

#include <tuple>

namespace engine::ui {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
CLIMB_REFLECT_EXTERNAL(FitMode);

// Sizes its own rectangle to the min or preferred size of what is on its object (a layout
// group's content, a text's length), per axis, keeping the anchors.
class ContentSizeFitter : public LayoutComponent, public LayoutController {
public:
    CLIMB_REFLECTED(ContentSizeFitter);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
    bool isSelfController() const override { return true; }
    bool isLayoutActive() const override { return isActiveAndEnabled(); }
    bool settingsChanged() override;

private:
    void fit(int axis, FitMode mode);

    std::tuple<FitMode, FitMode> seen_;
};

} // namespace engine::ui
