#pragma once

#include "engine/reflect/Reflected.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine::ui {

// A row of children, left to right (right to left when reversed).
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    CLIMB_REFLECTED(HorizontalLayoutGroup);

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
};

} // namespace engine::ui
