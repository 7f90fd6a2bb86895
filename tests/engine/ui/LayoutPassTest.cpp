// The layout pass lays a canvas out only when something its layout reads changed: every kind
// of change must still reach it (the result equals a full pass), and steady frames lay
// nothing out.
#include "UiFixture.h"
#include "engine/ui/ApproximateFontMetrics.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using engine::math::Vector3;
using engine::ui::Canvas;
using engine::ui::ContentSizeFitter;
using engine::ui::FitMode;
using engine::ui::HorizontalLayoutGroup;
using engine::ui::LayoutElement;
using engine::ui::RectTransform;

namespace {

// Counts the layout passes that reach its object (a layout root at the canvas).
class CountingController : public engine::core::Component, public engine::ui::LayoutController {
public:
    // A pass takes both axes; counting the horizontal half alone adds one per pass.
    void setLayoutHorizontal() override { ++passes; }
    void setLayoutVertical() override {}
    bool isLayoutActive() const override { return isActiveAndEnabled(); }
    int passes = 0;

protected:
    bool receivesFrameSteps() const override { return false; }
};

// Glyphs twice as wide as the approximate metrics'.
class WideMetrics final : public engine::ui::FontMetrics {
public:
    engine::ui::GlyphMetrics glyph(std::string_view font, char32_t codepoint, float size,
                                   bool bold) const override {
        auto g = approximate_.glyph(font, codepoint, size, bold);
        // Only the advance grows. Glyph boxes and the vertical metrics stay those of the
        // approximate font, so installing this changes text widths and not line heights.
        g.advance *= 2.0f;
        return g;
    }
    float ascent(std::string_view font, float size) const override {
        return approximate_.ascent(font, size);
    }
    float descent(std::string_view font, float size) const override {
        return approximate_.descent(font, size);
    }
    float lineHeight(std::string_view font, float size) const override {
        return approximate_.lineHeight(font, size);
    }

private:
    engine::ui::ApproximateFontMetrics approximate_;
};

// A canvas with a stretched panel holding a row that fits its content: a fixed-width
// element, a label and an image, laid out by a horizontal group.
class LayoutPassTest : public engine::testing::UiFixture {
protected:
    LayoutPassTest()
        : canvas(makeCanvas()), counter(canvas.sceneObject().addComponent<CountingController>()),
          panel(engine::ui::createUiObject("Panel", &canvas.transform())),
          row(makeRect("Row", panel, {10, 10, 100, 40})),
          group(row.sceneObject().addComponent<HorizontalLayoutGroup>()),
          fitter(row.sceneObject().addComponent<ContentSizeFitter>()),
          fixed(makeRect("Fixed", row, {0, 0, 10, 10})),
          element(fixed.sceneObject().addComponent<LayoutElement>()),
          label(makeRect("Label", row, {0, 0, 10, 10})
                    .sceneObject()
                    .addComponent<engine::ui::Text>()),
          icon(makeImage("Icon", row, {0, 0, 10, 10})),
          sprite(world().createDataAsset<engine::ui::Sprite>()) {
        // The stretched panel takes its size from the canvas, so changes of screen size or scale
        // reach the row through it.
        panel.stretchToParent();
        // With the group controlling child widths and not expanding them, each child gets the
        // width it asks for: the fixed element starts at 50, and the row fits the sum plus gaps of
        // 5.
        group.childControlWidth = true;
        group.childControlHeight = true;
        group.childForceExpandWidth = false;
        group.spacing = 5;
        fitter.horizontalFit = FitMode::PreferredSize;
        element.preferredWidthValue = 50;
        label.setText("abc");
        sprite.textureSize = {30, 20};
        icon.setSprite(&sprite);
        // The first frame lays the canvas out and the second lets it settle, so a test starts with
        // no layout work pending.
        frames(2);
    }
    // One test installs metrics that live on its own stack. Clearing the pointer here keeps it
    // from reaching later tests.
    ~LayoutPassTest() override { engine::ui::FontMetrics::install(nullptr); }

    // Every rectangle's world corners, parents first.
    std::vector<Vector3> geometry() const {
        std::vector<Vector3> corners;
        collect(*canvas.rectTransform(), corners);
        return corners;
    }
    static void collect(const RectTransform& rect, std::vector<Vector3>& corners) {
        // The canvas's own corners are included, so a wrong fit to the screen shows up as well as
        // a misplaced child.
        for (const Vector3& c : rect.worldCorners()) {
            corners.push_back(c);
        }
        for (const engine::core::Transform* child : rect.children()) {
            if (const RectTransform* r = RectTransform::of(*child)) {
                collect(*r, corners);
            }
        }
    }

    // What the layout pass did before it skipped anything: fit, anchor, rebuild.
    void fullPass() {
        RectTransform& root = *canvas.rectTransform();
        // The order matters: anchored rectangles take their place from the canvas's fitted size,
        // and the layout components then work on the refreshed rectangles.
        canvas.fitToScreen();
        root.refresh();
        engine::ui::LayoutRebuilder::rebuildSubtree(root);
    }

    // Members are initialised in the order declared here, whatever the constructor's list says.
    // The canvas must stay first, panel before row, and row before its components and children,
    // because the later initialisers use the earlier members.
    Canvas& canvas;
    CountingController& counter;
    RectTransform& panel;
    RectTransform& row;
    HorizontalLayoutGroup& group;
    ContentSizeFitter& fitter;
    RectTransform& fixed;
    LayoutElement& element;
    engine::ui::Text& label;
    engine::ui::Image& icon;
    engine::ui::Sprite& sprite;
};

// The cases run in sequence on one canvas and are not undone, so the table's order is part of the
// test: a component is disabled before it is enabled again, and some cases work on what an earlier
// one created.
TEST_F(LayoutPassTest, EveryKindOfChangeLaysTheCanvasOutAgain) {
    // The wide metrics stay installed from the font metrics case to the end of the table, so this
    // object must last for the whole loop.
    WideMetrics wide;
    // Filled in by the "child added" case and dereferenced by three later ones, which therefore
    // cannot move above it.
    RectTransform* added = nullptr;
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"layout element setting",
         [&] {
             // A direct field assignment, with no setter method involved, must be picked up by the
             // next frame just as setEnabled or setText are.
             element.preferredWidthValue = 80;
         }},
        {"ignore layout",
         [&] {
             // This stays set for the rest of the table, so the two cases that follow switch an
             // element that asks to be ignored.
             element.ignoreLayout = true;
         }},
        {"layout element disabled",
         [&] {
             element.setEnabled(false);
         }},
        {"layout element enabled",
         [&] {
             element.setEnabled(true);
         }},
        {"layout group spacing",
         [&] {
             group.spacing = 12;
         }},
        {"layout group padding",
         [&] {
             group.padding.left = 7;
         }},
        {"layout group alignment",
         [&] {
             group.childAlignment = engine::ui::TextAnchor::MiddleLeft;
         }},
        {"layout group child control",
         [&] {
             group.childControlHeight = false;
         }},
        {"size fitter mode",
         [&] {
             fitter.verticalFit = FitMode::PreferredSize;
         }},
        {"size fitter disabled",
         [&] {
             fitter.setEnabled(false);
         }},
        {"size fitter enabled",
         [&] {
             fitter.setEnabled(true);
         }},
        {"text content",
         [&] {
             label.setText("a longer label");
         }},
        {"text size",
         [&] {
             label.setFontSize(20);
         }},
        {"text disabled",
         [&] {
             label.setEnabled(false);
         }},
        {"text enabled",
         [&] {
             label.setEnabled(true);
         }},
        {"font metrics",
         [&] {
             engine::ui::FontMetrics::install(&wide);
         }},
        {"sprite",
         [&] {
             icon.setSprite(nullptr);
         }},
        {"child deactivated",
         [&] {
             fixed.sceneObject().setActive(false);
         }},
        {"child activated",
         [&] {
             fixed.sceneObject().setActive(true);
         }},
        {"child added",
         [&] {
             added = &engine::ui::createUiObject("Added", &row);
             added->setSizeDelta({33, 10});
         }},
        {"sibling order",
         [&] {
             fixed.setAsLastSibling();
         }},
        {"child moved through the transform",
         [&] {
             fixed.setLocalPosition({300, 200, 0});
         }},
        {"child resized",
         [&] {
             added->setSizeDelta({5, 5});
         }},
        {"plain child deactivated",
         [&] {
             added->sceneObject().setActive(false);
         }},
        {"plain child activated",
         [&] {
             added->sceneObject().setActive(true);
         }},
        {"row anchors",
         [&] {
             row.setAnchors({0, 0.5f}, {0, 0.5f});
         }},
        {"row pivot",
         [&] {
             row.setPivot({0.5f, 0.5f});
         }},
        {"panel inset",
         [&] {
             panel.setOffsetMin({20, 30});
         }},
        {"screen size",
         [] {
             // The screen size is global and not part of the canvas, so the change has to arrive
             // through the canvas's fit to the screen. It stays at 1024 by 768 for the cases
             // below.
             engine::device::Screen::setSize(1024, 768);
         }},
        {"canvas moved",
         [&] {
             canvas.transform().setPosition({5, 5, 0});
         }},
        {"canvas scaled",
         [&] {
             canvas.transform().setLocalScale({2, 2, 2});
         }},
        {"scale factor",
         [&] {
             canvas.setScaleFactor(2);
         }},
        {"scaler added",
         [&] {
             canvas.sceneObject().addComponent<engine::ui::CanvasScaler>();
         }},
        {"scaler setting",
         [&] {
             // Needs the scaler added by the case before it, as does the next case.
             canvas.sceneObject().getComponent<engine::ui::CanvasScaler>()->scaleFactor = 0.5f;
         }},
        {"scaler disabled",
         [&] {
             canvas.sceneObject().getComponent<engine::ui::CanvasScaler>()->setEnabled(false);
         }},
        {"row reparented",
         [&] {
             row.setParent(&canvas.transform(), false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Read again for each case, because the rebuild in fullPass can reach the counter too.
        const int before = counter.passes;
        c.apply();
        frames(1);
        EXPECT_GT(counter.passes, before);
        const std::vector<Vector3> laidOut = geometry();
        fullPass();
        // The comparison is exact. It holds only if the skipping pass left nothing stale and a
        // full pass over a finished layout changes nothing.
        EXPECT_EQ(geometry(), laidOut) << "a full pass would have laid it out otherwise";
        // A changed canvas is laid out once more to see it settled. Using up that pass here keeps
        // it from being counted as the next case's response.
        frames(1);
    }
}

TEST_F(LayoutPassTest, SteadyFramesAndOtherCanvasesLayNothingOut) {
    Canvas& other = makeCanvas("Other");
    RectTransform& otherRect = makeRect("Box", other.transform(), {0, 0, 10, 10});
    // Both canvases need to settle before the count is taken as the baseline.
    frames(2);
    const int settled = counter.passes;
    frames(3);
    EXPECT_EQ(counter.passes, settled);

    // A change lays its own canvas out, then once more to see it settled; not the others.
    auto& otherCounter = other.sceneObject().addComponent<CountingController>();
    // Adding the counter is itself a change, so it gets its own frames before the resize.
    frames(3);
    otherRect.setSizeDelta({20, 20});
    const int otherBefore = otherCounter.passes;
    frames(3);
    EXPECT_EQ(counter.passes, settled);
    EXPECT_GT(otherCounter.passes, otherBefore);

    // Colours and canvas-group alpha are not layout.
    icon.setColor({1, 0, 0, 1});
    label.setColor({0, 1, 0, 1});
    frames(2);
    EXPECT_EQ(counter.passes, settled);
}

TEST_F(LayoutPassTest, AnImmediateRebuildStillRunsAtOnce) {
    element.preferredWidthValue = 90;
    // No frame runs in this test body. The rebuild starts at the row, the group's own rectangle,
    // and must hand the element its new preferred width of 90 in place of 50.
    engine::ui::LayoutRebuilder::forceRebuildLayoutImmediate(row);
    EXPECT_FLOAT_EQ(fixed.rect().width, 90.0f);
}

} // namespace
