#pragma once

#include "engine/math/Vector2.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/LayoutGroup.h"

#include <tuple>

namespace engine::ui {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
CLIMB_REFLECT_EXTERNAL(GridCorner);
enum class GridAxis { Horizontal, Vertical };
CLIMB_REFLECT_EXTERNAL(GridAxis);
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
CLIMB_REFLECT_EXTERNAL(GridConstraint);

// Lays the children out in cells of one size. Children fill rows (startAxis Horizontal) or
// columns from startCorner; the number of columns is fixed by the constraint or, when
// flexible, as many as fit the width (rows likewise for vertical filling). The block of used
// cells is aligned inside the padding by childAlignment.
class GridLayoutGroup : public LayoutGroup {
public:
    CLIMB_REFLECTED(GridLayoutGroup);

    math::Vector2 cellSize{100.0f, 100.0f};
    math::Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void calculateLayoutInputHorizontal() override;
    void calculateLayoutInputVertical() override;
    void setLayoutHorizontal() override;
    void setLayoutVertical() override;
    bool settingsChanged() override;

private:
    void setCellsAlongAxis(int axis);

    std::tuple<math::Vector2, math::Vector2, GridCorner, GridAxis, GridConstraint, int> seen_;
};

} // namespace engine::ui
