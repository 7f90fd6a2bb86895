/*
 * Arranges children in a grid of equal cells. The calculate methods report the width and height
 * the grid wants, from the child count and the constraint. The two set methods then share
 * setCellsAlongAxis, which works out columns and rows and places the children along one axis per
 * pass. With the Flexible constraint the reported height depends on the rectangle's current width,
 * so the width has to be settled before the vertical calculation.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/reflect/Reflect.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(GridCorner) {
    type.name("engine.ui.GridCorner")
        .enumerator("UpperLeft", GridCorner::UpperLeft)
        .enumerator("UpperRight", GridCorner::UpperRight)
        .enumerator("LowerLeft", GridCorner::LowerLeft)
        .enumerator("LowerRight", GridCorner::LowerRight);
}

CLIMB_REFLECT_EXTERNAL(GridAxis) {
    type.name("engine.ui.GridAxis")
        .enumerator("Horizontal", GridAxis::Horizontal)
        .enumerator("Vertical", GridAxis::Vertical);
}

CLIMB_REFLECT_EXTERNAL(GridConstraint) {
    type.name("engine.ui.GridConstraint")
        .enumerator("Flexible", GridConstraint::Flexible)
        .enumerator("FixedColumnCount", GridConstraint::FixedColumnCount)
        .enumerator("FixedRowCount", GridConstraint::FixedRowCount);
}

CLIMB_REFLECT(GridLayoutGroup) {
    type.name("engine.ui.GridLayoutGroup")
        .base<LayoutGroup>()
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("startCorner", &GridLayoutGroup::startCorner)
        .field("startAxis", &GridLayoutGroup::startAxis)
        .field("constraint", &GridLayoutGroup::constraint)
        .field("constraintCount", &GridLayoutGroup::constraintCount);
}

namespace {

// Rounds up: 7 children in rows of 3 give (7 + 3 - 1) / 3 = 3 rows. No children give 0.
int ceilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}

// How many cells of `cell` with `gap` between them fit in `space`; at least 1.
int cellsThatFit(float space, float cell, float gap) {
    // A cell and gap that add up to nothing would make the division below meaningless.
    if (cell + gap <= 0.0f) {
        return INT_MAX;
    }
    // The extra gap is added because n cells have only n - 1 gaps. Space 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3; the small constant keeps float rounding from turning that
    // into 2.
    const float fit = std::floor((space + gap + 0.001f) / (cell + gap));
    // Compared as a float first, because converting a value too large for int is undefined.
    return std::max(1, fit >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(fit));
}

} // namespace

void GridLayoutGroup::calculateLayoutInputHorizontal() {
    LayoutGroup::calculateLayoutInputHorizontal();
    const int count = static_cast<int>(rectChildren().size());
    const int fixed = std::max(1, constraintCount);
    int minColumns = 0;
    int preferredColumns = 0;
    switch (constraint) {
    case GridConstraint::FixedColumnCount:
        minColumns = preferredColumns = fixed;
        break;
    case GridConstraint::FixedRowCount:
        minColumns = preferredColumns = ceilDiv(count, fixed);
        break;
    case GridConstraint::Flexible:
        minColumns = 1;
        // Prefers a roughly square grid: 10 children give a root of about 3.16 and so 4 columns,
        // while the minimum stays at 1.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        break;
    }
    // Takes off the gap after the last column. Three columns of 100 with gaps of 10 and padding of
    // 20 need 20 + 330 - 10 = 340; with no columns only the padding is left.
    auto width = [&](int columns) {
        return padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(columns) -
               (columns > 0 ? spacing.x : 0.0f);
    };
    setLayoutInputForAxis(width(minColumns), width(preferredColumns), -1.0f, 0);
}

void GridLayoutGroup::calculateLayoutInputVertical() {
    const int count = static_cast<int>(rectChildren().size());
    const int fixed = std::max(1, constraintCount);
    int rows = 0;
    switch (constraint) {
    case GridConstraint::FixedColumnCount:
        rows = ceilDiv(count, fixed);
        break;
    case GridConstraint::FixedRowCount:
        rows = fixed;
        break;
    case GridConstraint::Flexible: {
        const float width = rect() ? rect()->rect().width : 0.0f;
        rows = ceilDiv(count, cellsThatFit(width - padding.horizontal(), cellSize.x, spacing.x));
        break;
    }
    }
    const float height = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(rows) -
                         (rows > 0 ? spacing.y : 0.0f);
    // Minimum and preferred height are equal, since the row count is already decided at this
    // point.
    setLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::setLayoutHorizontal() {
    setCellsAlongAxis(0);
}

void GridLayoutGroup::setLayoutVertical() {
    setCellsAlongAxis(1);
}

bool GridLayoutGroup::settingsChanged() {
    const bool base = LayoutGroup::settingsChanged();
    // Called before the results are combined: written directly after ||, it would be skipped
    // whenever the base reports a change.
    const bool own = refreshCopy(
        seen_, std::tuple(cellSize, spacing, startCorner, startAxis, constraint, constraintCount));
    return base || own;
}

void GridLayoutGroup::setCellsAlongAxis(int axis) {
    // Both passes work out the whole arrangement; each applies its own axis.
    const auto& children = rectChildren();
    const RectTransform* self = rect();
    // Leaving on an empty list also keeps count at 1 or more, which the clamps below need for a
    // valid upper bound.
    if (self == nullptr || children.empty()) {
        return;
    }
    const math::Rect box = self->rect();
    const int count = static_cast<int>(children.size());
    const int fixed = std::max(1, constraintCount);
    int cellsX = 1;
    int cellsY = 1;
    switch (constraint) {
    case GridConstraint::FixedColumnCount:
        cellsX = fixed;
        cellsY = ceilDiv(count, cellsX);
        break;
    case GridConstraint::FixedRowCount:
        cellsY = fixed;
        cellsX = ceilDiv(count, cellsY);
        break;
    case GridConstraint::Flexible:
        cellsX = cellsThatFit(box.width - padding.horizontal(), cellSize.x, spacing.x);
        cellsY = cellsThatFit(box.height - padding.vertical(), cellSize.y, spacing.y);
        break;
    }
    // Relies on the numeric values of GridCorner: odd ones mirror the columns, 2 and 3 mirror the
    // rows.
    const int cornerX = static_cast<int>(startCorner) % 2;
    const int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis = 0;
    int usedX = 0;
    int usedY = 0;
    if (startAxis == GridAxis::Horizontal) {
        perMainAxis = cellsX;
        // Cuts the grid down to the cells the children occupy, so that alignment works on the
        // visible block. Five children with room for 3 by 4 cells use 3 columns and 2 rows.
        usedX = std::clamp(cellsX, 1, count);
        usedY = std::clamp(cellsY, 1, ceilDiv(count, perMainAxis));
    } else {
        perMainAxis = cellsY;
        usedY = std::clamp(cellsY, 1, count);
        usedX = std::clamp(cellsX, 1, ceilDiv(count, perMainAxis));
    }
    const float requiredX =
        static_cast<float>(usedX) * cellSize.x + static_cast<float>(usedX - 1) * spacing.x;
    const float requiredY =
        static_cast<float>(usedY) * cellSize.y + static_cast<float>(usedY - 1) * spacing.y;
    const float startX = startOffset(0, requiredX);
    const float startY = startOffset(1, requiredY);
    for (int i = 0; i < count; ++i) {
        int x = 0;
        int y = 0;
        if (startAxis == GridAxis::Horizontal) {
            x = i % perMainAxis;
            y = i / perMainAxis;
        } else {
            x = i / perMainAxis;
            y = i % perMainAxis;
        }
        // Mirrors within the used columns, not the available ones. With 3 per row, child 3 is at
        // column 0 of row 1 and moves to column 2.
        if (cornerX == 1) {
            x = usedX - 1 - x;
        }
        if (cornerY == 1) {
            y = usedY - 1 - y;
        }
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        // Each pass writes only its own axis, and the child's size is set to the cell size.
        if (axis == 0) {
            setChildAlongAxis(child, 0, startX + (cellSize.x + spacing.x) * static_cast<float>(x),
                              cellSize.x);
        } else {
            setChildAlongAxis(child, 1, startY + (cellSize.y + spacing.y) * static_cast<float>(y),
                              cellSize.y);
        }
    }
}

} // namespace engine::ui
