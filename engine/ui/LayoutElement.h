#pragma once

#include "engine/reflect/Reflected.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/LayoutSource.h"

#include <tuple>

namespace engine::ui {

// Overrides the sizes a layout group sees for its object (values below 0 leave the others'
// opinion), or takes the object out of its parent's layout altogether.
class LayoutElement : public LayoutComponent, public LayoutSource {
public:
    CLIMB_REFLECTED(LayoutElement);

    bool ignoreLayout = false;
    float minWidthValue = -1.0f;
    float minHeightValue = -1.0f;
    float preferredWidthValue = -1.0f;
    float preferredHeightValue = -1.0f;
    float flexibleWidthValue = -1.0f;
    float flexibleHeightValue = -1.0f;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    bool isLayoutActive() const override { return isActiveAndEnabled(); }
    bool settingsChanged() override;

private:
    std::tuple<bool, float, float, float, float, float, float, int> seen_;
};

} // namespace engine::ui
