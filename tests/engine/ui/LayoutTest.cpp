/*
 * Checks that layout groups, layout elements and size fitters give rectangles the expected places
 * and sizes. A test adds components to the shared container or a label, sets their fields and then
 * runs a frame or forces a rebuild, because positions are read only after layout has run. Results
 * are read as world corners with y pointing up, so rows further down the layout have smaller y
 * values. The expected numbers follow from padding, spacing and the container's 400 x 300 size.
 */
#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>
#include <vector>

using engine::math::Rect;
using engine::math::Vector2;
using engine::ui::GridAxis;
using engine::ui::GridConstraint;
using engine::ui::GridCorner;
using engine::ui::GridLayoutGroup;
using engine::ui::LayoutElement;
using engine::ui::LayoutRebuilder;
using engine::ui::RectTransform;
using engine::ui::TextAnchor;

namespace {

// A 400 x 300 container at the screen origin.
class LayoutTest : public engine::testing::UiFixture {
protected:
    // Members are initialised in the order they are declared, and container needs canvas, so
    // canvas has to stay declared first.
    LayoutTest()
        : canvas(makeCanvas()),
          container(makeRect("Container", canvas.transform(), {0, 0, 400, 300})) {}

    // Creation order is the sibling order the groups lay out, so index i in the result is the i-th
    // item. The 10 x 10 start size differs from the sizes the groups are expected to set.
    std::vector<RectTransform*> addChildren(int count) {
        std::vector<RectTransform*> children;
        for (int i = 0; i < count; ++i) {
            children.push_back(&makeRect("Child" + std::to_string(i), container, {0, 0, 10, 10}));
        }
        return children;
    }

    // Corners run from the bottom left through the top left to the top right, so index 1 is the
    // top left.
    static Vector2 topLeft(const RectTransform& rect) {
        const auto c = rect.worldCorners();
        return {c[1].x, c[1].y};
    }
    // Two opposite corners are enough as long as the rectangle is not rotated.
    static Rect screenRect(const RectTransform& rect) {
        const auto c = rect.worldCorners();
        return Rect::minMaxRect(c[0].x, c[0].y, c[2].x, c[2].y);
    }

    engine::ui::Canvas& canvas;
    RectTransform& container;
};

TEST_F(LayoutTest, GridPlacesCellsByConstraintCornerAndAxis) {
    struct Case {
        const char* name;
        GridConstraint constraint;
        // Goes into constraintCount. The flexible case passes 0, since its column count comes from
        // the available width.
        int count;
        GridCorner corner;
        GridAxis axis;
        TextAnchor alignment;
        // The first row starts at y = 300 - 20 = 280 and each further one is 50 + 5 lower: 225,
        // then 170. Columns start at 10 and are 110 apart. Three cells need 320 of the 390 units
        // beside the padding and a fourth would need 430, so the flexible grid wraps after three.
        std::vector<Vector2> topLefts;
    };
    // Cells 100 x 50, spacing 10 x 5, padding left 10 and top 20.
    const Case cases[] = {
        {"flexible: three fit across",
         GridConstraint::Flexible,
         0,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{10, 280}, {120, 280}, {230, 280}, {10, 225}, {120, 225}}},
        {"two columns",
         GridConstraint::FixedColumnCount,
         2,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{10, 280}, {120, 280}, {10, 225}, {120, 225}, {10, 170}}},
        {"two columns from the upper right",
         GridConstraint::FixedColumnCount,
         2,
         GridCorner::UpperRight,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{120, 280}, {10, 280}, {120, 225}, {10, 225}, {120, 170}}},
        {"two rows, filled by columns",
         GridConstraint::FixedRowCount,
         2,
         GridCorner::UpperLeft,
         GridAxis::Vertical,
         TextAnchor::UpperLeft,
         {{10, 280}, {10, 225}, {120, 280}, {120, 225}, {230, 280}}},
        {"two columns, centred",
         GridConstraint::FixedColumnCount,
         2,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperCenter,
         {{100, 280}, {210, 280}, {100, 225}, {210, 225}, {100, 170}}},
        {"from the lower left",
         GridConstraint::FixedColumnCount,
         2,
         GridCorner::LowerLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{10, 170}, {120, 170}, {10, 225}, {120, 225}, {10, 280}}},
    };
    // The start corner changes the filling order within the block of cells, while the alignment
    // moves the whole block. Two columns are 210 wide, so centring them in 390 units adds 90 to
    // the left padding: x = 100.
    auto& grid = container.sceneObject().addComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 5};
    grid.padding.left = 10;
    grid.padding.top = 20;
    const auto children = addChildren(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one grid, so each sets all five varying fields and leaves nothing over
        // from the case before.
        grid.constraint = c.constraint;
        grid.constraintCount = c.count;
        grid.startCorner = c.corner;
        grid.startAxis = c.axis;
        grid.childAlignment = c.alignment;
        frames(1);
        for (std::size_t i = 0; i < children.size(); ++i) {
            SCOPED_TRACE(::testing::Message() << "child " << i);
            const Vector2 at = topLeft(*children[i]);
            EXPECT_NEAR(at.x, c.topLefts[i].x, 1e-3f);
            EXPECT_NEAR(at.y, c.topLefts[i].y, 1e-3f);
            // The children were created 10 wide; the grid gives them its cell size.
            EXPECT_NEAR(children[i]->rect().width, 100.0f, 1e-3f);
        }
    }
}

TEST_F(LayoutTest, GridSizeFeedsAContentSizeFitter) {
    auto& grid = container.sceneObject().addComponent<GridLayoutGroup>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 5};
    grid.padding.top = 20;
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 2;
    auto& fitter = container.sceneObject().addComponent<engine::ui::ContentSizeFitter>();
    fitter.verticalFit = engine::ui::FitMode::PreferredSize;
    fitter.horizontalFit = engine::ui::FitMode::PreferredSize;
    addChildren(5);
    // Lays out at once, so the sizes can be read without running a frame.
    LayoutRebuilder::forceRebuildLayoutImmediate(container);
    // Five children in two columns make three rows, with two gaps between them. The width is two
    // cells and one gap: 100 + 10 + 100.
    EXPECT_NEAR(container.rect().height, 20 + 3 * 50 + 2 * 5, 1e-3f);
    EXPECT_NEAR(container.rect().width, 210.0f, 1e-3f);
}

TEST_F(LayoutTest, VerticalGroupStacksRowsAndFitsItsContent) {
    auto& column = container.sceneObject().addComponent<engine::ui::VerticalLayoutGroup>();
    column.spacing = 10;
    column.padding = {5, 5, 5, 5};
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandHeight = false;
    auto& fitter = container.sceneObject().addComponent<engine::ui::ContentSizeFitter>();
    fitter.verticalFit = engine::ui::FitMode::PreferredSize;
    const auto rows = addChildren(3);
    const float heights[3] = {30, 50, 20};
    for (int i = 0; i < 3; ++i) {
        rows[static_cast<std::size_t>(i)]
            ->sceneObject()
            .addComponent<LayoutElement>()
            .preferredHeightValue = heights[i];
    }
    // An ignored child stays where it is.
    auto& ignored = makeRect("Ignored", container, {300, 0, 10, 10});
    // The ignored child must also add nothing to the fitted height checked below.
    ignored.sceneObject().addComponent<LayoutElement>().ignoreLayout = true;
    frames(1);

    // 5 + 30 + 10 + 50 + 10 + 20 + 5, keeping the fitter's pivot (bottom) in place.
    EXPECT_NEAR(container.rect().height, 130.0f, 1e-3f);
    // Read after the fit, because the container has shrunk from 300 to 130 and the rows hang from
    // its top edge. The first row ends at 5 + 30 = 35 below it, the second at 35 + 10 + 50 = 95.
    // Their width is 400 less 5 of padding on each side.
    const float top = screenRect(container).yMax();
    engine::testing::expectRectNear(screenRect(*rows[0]), {5, top - 35, 390, 30});
    engine::testing::expectRectNear(screenRect(*rows[1]), {5, top - 95, 390, 50});
    engine::testing::expectRectNear(screenRect(*rows[2]), {5, top - 125, 390, 20});
    engine::testing::expectRectNear(screenRect(ignored), {300, 0, 10, 10});

    // Deactivated rows leave the stack.
    rows[1]->sceneObject().setActive(false);
    frames(1);
    // The hidden row takes its height of 50 and one gap of 10 with it: 130 - 60 = 70.
    EXPECT_NEAR(container.rect().height, 70.0f, 1e-3f);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpaceByFlexibleAndShrinksTowardsMin) {
    auto& row = container.sceneObject().addComponent<engine::ui::HorizontalLayoutGroup>();
    row.childControlWidth = true;
    row.childForceExpandWidth = false;
    const auto cells = addChildren(2);
    for (int i = 0; i < 2; ++i) {
        auto& element =
            cells[static_cast<std::size_t>(i)]->sceneObject().addComponent<LayoutElement>();
        element.minWidthValue = 20;
        element.preferredWidthValue = 50;
        // The cells get weights 1 and 2. Both prefer 50, so a 300 wide row has 200 to spare, split
        // into one third and two thirds.
        element.flexibleWidthValue = static_cast<float>(i + 1);
    }
    container.setSizeDelta({300, 100});
    frames(1);
    EXPECT_NEAR(cells[0]->rect().width, 50 + 200.0f / 3, 1e-3f);
    EXPECT_NEAR(cells[1]->rect().width, 50 + 400.0f / 3, 1e-3f);
    EXPECT_NEAR(topLeft(*cells[1]).x, 50 + 200.0f / 3, 1e-3f);

    container.setSizeDelta({80, 100});
    frames(1);
    // 80 lies between the total minimum of 40 and the total preferred width of 100. Each cell gets
    // the same share of the way up: 20 + 30 * 40 / 60 = 40.
    EXPECT_NEAR(cells[0]->rect().width, 40.0f, 1e-3f);
    EXPECT_NEAR(cells[1]->rect().width, 40.0f, 1e-3f);

    // Without control of the width, force-expand spreads the children over the row.
    row.childControlWidth = false;
    row.childForceExpandWidth = true;
    container.setSizeDelta({300, 100});
    cells[0]->setSizeDelta({40, 10});
    cells[1]->setSizeDelta({40, 10});
    frames(1);
    EXPECT_NEAR(topLeft(*cells[0]).x, 0.0f, 1e-3f);
    // The row is split into two equal slots of 150, whatever the flexible weights, and each child
    // keeps its own width of 40 at the left of its slot.
    EXPECT_NEAR(topLeft(*cells[1]).x, 150.0f, 1e-3f);
    EXPECT_NEAR(cells[1]->rect().width, 40.0f, 1e-3f);
}

TEST_F(LayoutTest, TextSizesTheRectangleThroughAFitter) {
    auto& label = makeRect("Label", container, {0, 0, 100, 10});
    auto& text = label.sceneObject().addComponent<engine::ui::Text>();
    text.setFontSize(10);
    text.setText("abc defg");
    auto& fitter = label.sceneObject().addComponent<engine::ui::ContentSizeFitter>();
    fitter.horizontalFit = engine::ui::FitMode::PreferredSize;
    fitter.verticalFit = engine::ui::FitMode::PreferredSize;
    LayoutRebuilder::forceRebuildLayoutImmediate(label);
    // Eight characters at font size 10 measure 48, or 6 each, and one line is 12 high.
    EXPECT_NEAR(label.rect().width, 48.0f, 1e-3f);
    EXPECT_NEAR(label.rect().height, 12.0f, 1e-3f);

    // Fixed width: the height follows the wrapped lines.
    fitter.horizontalFit = engine::ui::FitMode::Unconstrained;
    label.setSizeDelta({30, 10});
    LayoutRebuilder::forceRebuildLayoutImmediate(label);
    // A width of 30 holds five characters, so the text breaks at the space into two lines of 12.
    EXPECT_NEAR(label.rect().height, 24.0f, 1e-3f);
}

} // namespace
