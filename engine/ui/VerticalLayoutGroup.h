#pragma once

#include "engine/reflect/Reflected.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine::ui {

// A column of children, top to bottom (bottom to top when reversed).
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    CLIMB_REFLECTED(VerticalLayoutGroup);

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
};

} // namespace engine::ui
