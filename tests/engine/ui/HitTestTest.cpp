/*
 * Checks which graphic a screen point hits, and whether the event system reports a pointer as over
 * the UI. The first tests build canvases and images, run a frame and ask UiSystem directly through
 * hitAt. The later ones create an event system, feed it finger or mouse input and read the answer
 * after another frame. Images overlap on purpose, so the returned pointer shows which rule
 * decided.
 */
#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using engine::math::Vector2;
using engine::ui::CanvasGroup;
using engine::ui::Graphic;
using engine::ui::Image;
using engine::ui::UiSystem;

namespace {

class HitTestTest : public engine::testing::UiFixture {
protected:
    // Collects the targets again before the raycast, so a change made since the last frame, such
    // as a new sorting order, counts without running another one. Returns null when nothing is
    // hit.
    Graphic* hitAt(Vector2 point) {
        UiSystem::instance().collectRaycastTargets();
        return UiSystem::instance().raycast(point);
    }
};

TEST_F(HitTestTest, TopmostCanvasBySortingOrderWins) {
    auto& low = makeCanvas("Low", 5);
    auto& high = makeCanvas("High", 10);
    auto& lowImage = makeImage("LowImage", low.transform(), {0, 0, 200, 200});
    auto& highImage = makeImage("HighImage", high.transform(), {100, 100, 200, 200});
    frames(1);
    // The low image covers 0 to 200 and the high one 100 to 300 on both axes, so (150, 150) lies
    // in both, (50, 50) in the low one alone and (350, 350) in neither.
    EXPECT_EQ(hitAt({150, 150}), &highImage);
    EXPECT_EQ(hitAt({50, 50}), &lowImage);
    EXPECT_EQ(hitAt({350, 350}), nullptr);

    high.setSortingOrder(1);
    EXPECT_EQ(hitAt({150, 150}), &lowImage);
    // Equal orders: the canvas later in the hierarchy is on top.
    high.setSortingOrder(5);
    EXPECT_EQ(hitAt({150, 150}), &highImage);
    high.transform().setAsFirstSibling();
    EXPECT_EQ(hitAt({150, 150}), &lowImage);
}

TEST_F(HitTestTest, WithinACanvasTheLastDrawnWins) {
    auto& canvas = makeCanvas();
    auto& first = makeImage("First", canvas.transform(), {0, 0, 100, 100});
    auto& second = makeImage("Second", canvas.transform(), {50, 50, 100, 100});
    auto& child = makeImage("ChildOfFirst", first.transform(), {0, 0, 60, 60});
    frames(1);
    EXPECT_EQ(hitAt({75, 75}), &second);
    // A child is drawn after its parent, but before the parent's later siblings.
    EXPECT_EQ(hitAt({25, 25}), &child);
    // All three images cover (55, 55), so draw order alone decides here: First, then its child,
    // then Second on top.
    EXPECT_EQ(hitAt({55, 55}), &second);
    second.transform().setAsFirstSibling();
    EXPECT_EQ(hitAt({55, 55}), &child);
    EXPECT_EQ(hitAt({75, 75}), &first);
}

TEST_F(HitTestTest, SomeGraphicsLetTouchesThrough) {
    auto& canvas = makeCanvas();
    auto& back = makeImage("Back", canvas.transform(), {0, 0, 400, 400});
    auto& front = makeImage("Front", canvas.transform(), {0, 0, 100, 100});
    frames(1);
    ASSERT_EQ(hitAt({50, 50}), &front);

    struct Case {
        const char* name;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    auto& group = front.sceneObject().addComponent<CanvasGroup>();
    // The group starts disabled so that the first three cases test the image by itself; the last
    // case switches it on.
    group.setEnabled(false);
    const Case cases[] = {
        {"not a raycast target", [&] { front.setRaycastTarget(false); },
         [&] {
             front.setRaycastTarget(true);
         }},
        {"object inactive", [&] { front.sceneObject().setActive(false); },
         [&] {
             front.sceneObject().setActive(true);
         }},
        {"graphic disabled", [&] { front.setEnabled(false); },
         [&] {
             front.setEnabled(true);
         }},
        {"group does not block",
         [&] {
             group.setEnabled(true);
             group.setBlocksRaycasts(false);
         },
         [&] {
             // blocksRaycasts stays false after this undo. A disabled group has no effect, but the
             // final check has to set it back to true.
             group.setEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.apply();
        EXPECT_EQ(hitAt({50, 50}), &back);
        c.undo();
        EXPECT_EQ(hitAt({50, 50}), &front);
    }
    // Transparent images and invisible groups still catch touches (blockers).
    front.setColor(engine::math::Color::clear);
    group.setEnabled(true);
    group.setBlocksRaycasts(true);
    group.setAlpha(0.0f);
    EXPECT_EQ(hitAt({50, 50}), &front);
}

TEST_F(HitTestTest, GroupsThatDoNotBlockHideTheirSubtreeUnlessAChildIgnoresThem) {
    auto& canvas = makeCanvas();
    auto& back = makeImage("Back", canvas.transform(), {0, 0, 400, 400});
    auto& panel = makeImage("Panel", canvas.transform(), {0, 0, 200, 200});
    auto& button = makeImage("Button", panel.transform(), {0, 0, 50, 50});
    auto& group = panel.sceneObject().addComponent<CanvasGroup>();
    group.setBlocksRaycasts(false);
    frames(1);
    // The panel's group also covers its child: (25, 25) is over the button and (100, 100) over the
    // panel alone, and both fall through to Back.
    EXPECT_EQ(hitAt({25, 25}), &back);
    EXPECT_EQ(hitAt({100, 100}), &back);

    auto& own = button.sceneObject().addComponent<CanvasGroup>();
    // Cuts the button off from the panel's setting. Its own blocksRaycasts is left at the default,
    // and the expected hit relies on that being true.
    own.setIgnoreParentGroups(true);
    EXPECT_EQ(hitAt({25, 25}), &button);
}

TEST_F(HitTestTest, LayersNeedARaycasterAndMasksClipHits) {
    auto& canvas = makeCanvas("Low", 0);
    auto& back = makeImage("Back", canvas.transform(), {0, 0, 400, 400});
    auto& noRaycaster = engine::ui::createUiObject("Decor");
    // Order 50 puts Decor above the Low canvas, and its image covers both test points, so it would
    // win if a Canvas component alone were enough to receive hits.
    noRaycaster.sceneObject().addComponent<engine::ui::Canvas>().setSortingOrder(50);
    makeImage("DecorImage", noRaycaster, {0, 0, 400, 400});

    auto& viewport = makeRect("Viewport", canvas.transform(), {0, 0, 100, 100});
    // The mask is 100 wide while Content reaches 300, so (150, 150) is within Content but cut off.
    viewport.sceneObject().addComponent<engine::ui::RectMask>();
    auto& content = makeImage("Content", viewport, {0, 0, 300, 300});
    // World-space canvases are drawn by the camera, never hit here.
    auto& worldCanvas = makeCanvas("World", 100);
    worldCanvas.setRenderMode(engine::ui::RenderMode::WorldSpace);
    makeImage("Sign", worldCanvas.transform(), {0, 0, 1000, 1000});
    frames(1);
    EXPECT_EQ(hitAt({50, 50}), &content);
    EXPECT_EQ(hitAt({150, 150}), &back); // outside the mask
}

TEST_F(HitTestTest, RotatedAndScaledGraphicsAreHitInTheirOwnShape) {
    auto& canvas = makeCanvas();
    auto& image = makeImage("Image", canvas.transform(), {0, 0, 100, 20});
    auto& rect = *image.rectTransform();
    rect.setPivot({0.5f, 0.5f});
    rect.setAnchoredPosition({200, 200});
    rect.setLocalEulerAngles({0, 0, 90}); // now 20 wide, 100 high
    frames(1);
    // The turned image spans 190 to 210 in x and 150 to 250 in y. Point (240, 200) would be inside
    // if the rotation were ignored.
    EXPECT_EQ(hitAt({200, 240}), &image);
    EXPECT_EQ(hitAt({240, 200}), nullptr);
}

class PointerOverTest : public engine::testing::UiFixture {};

TEST_F(PointerOverTest, EachFingerKnowsWhetherItIsOverTheUi) {
    auto& events = makeEventSystem();
    auto& canvas = makeCanvas();
    makeImage("Button", canvas.transform(), {0, 0, 100, 100});
    frames(1);

    fingers().press(0, {50, 50});
    fingers().press(1, {300, 300});
    frames(1);
    EXPECT_TRUE(events.isPointerOverGameObject(0));
    EXPECT_FALSE(events.isPointerOverGameObject(1));
    // Finger 2 was never pressed; asking about an unknown finger gives false.
    EXPECT_FALSE(events.isPointerOverGameObject(2));
    EXPECT_NE(events.pointerHit(0), nullptr);

    fingers().move(0, {200, 200});
    fingers().move(1, {10, 10});
    frames(1);
    EXPECT_FALSE(events.isPointerOverGameObject(0));
    EXPECT_TRUE(events.isPointerOverUi(1));

    fingers().release(1);
    frames(1);
    EXPECT_TRUE(events.isPointerOverGameObject(1)); // the frame it lifts
    frames(1);
    EXPECT_FALSE(events.isPointerOverGameObject(1));
    EXPECT_EQ(engine::ui::EventSystem::current(), &events);
}

TEST_F(PointerOverTest, GameCodeRunningAfterTheEventSystemSeesThisFramesAnswer) {
    struct Reader : engine::core::Component {
        std::vector<bool> seen;
        void onUpdate() override {
            seen.push_back(engine::ui::EventSystem::current()->isPointerOverGameObject(0));
        }
    };
    // The reader is created before the event system, so updating in creation order would give it
    // the previous frame's answer.
    auto& reader = engine::core::SceneObject::create("Reader").addComponent<Reader>();
    makeEventSystem();
    auto& canvas = makeCanvas();
    makeImage("Panel", canvas.transform(), {0, 0, 100, 100});
    frames(1);
    fingers().press(0, {50, 50});
    frames(1);
    fingers().move(0, {500, 500});
    frames(1);
    // One entry per frame: no finger yet, pressed on the panel, moved off it. An answer one frame
    // late would read false, false, true.
    EXPECT_EQ(reader.seen, (std::vector<bool>{false, true, false}));
}

TEST_F(PointerOverTest, TheMouseHoversOnceItHasMoved) {
    auto& events = makeEventSystem();
    auto& canvas = makeCanvas();
    makeImage("Panel", canvas.transform(), {0, 0, 100, 100});
    frames(1);
    // Without an argument the question is about the mouse, which has not moved yet.
    EXPECT_FALSE(events.isPointerOverGameObject());
    fingers().mouseMove({10, 10});
    frames(1);
    EXPECT_TRUE(events.isPointerOverGameObject());
    fingers().mouseMove({300, 10});
    frames(1);
    EXPECT_FALSE(events.isPointerOverGameObject());
}

} // namespace
