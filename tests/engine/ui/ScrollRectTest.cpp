/*
 * Drives a vertical scroll view with simulated finger drags and checks where its content ends up
 * under each movement type. The fixture builds the viewport and content, and its drag helper
 * spreads a movement over several frames. The tests then choose a movement type, drag, and read
 * the content's anchored position, the normalized position or the velocity.
 */
#include "engine/ui/ScrollRect.h"

#include "UiFixture.h"

#include <gtest/gtest.h>

using engine::ui::MovementType;
using engine::ui::RectTransform;
using engine::ui::ScrollRect;

namespace {

// A 200 x 200 viewport at (100, 100) showing the top of a 200 x 600 content.
class ScrollRectTest : public engine::testing::UiFixture {
protected:
    ScrollRectTest() : canvas(makeCanvas()) {
        makeEventSystem();
        viewport = &makeRect("Viewport", canvas.transform(), {100, 100, 200, 200});
        viewport->sceneObject().addComponent<engine::ui::Image>();
        content = &engine::ui::createUiObject("Content", viewport);
        // Anchored along the viewport's top edge, so a width delta of 0 means the full 200. With
        // the pivot at the top too, anchored y is 0 when both tops meet and grows as the content
        // moves up.
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 600});
        content->setAnchoredPosition({0, 0});
        scroll = &viewport->sceneObject().addComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        // Without inertia the content's position depends on the drag alone.
        scroll->inertia = false;
        frames(1);
    }

    // Moves in four equal steps with a frame after each; the last lands exactly on toY. The start
    // should lie between y = 100 and 300, where the viewport is.
    void drag(float fromY, float toY) {
        fingers().press(0, {200, fromY});
        frames(1);
        for (int i = 1; i <= 4; ++i) {
            fingers().move(0, {200, fromY + (toY - fromY) * static_cast<float>(i) / 4.0f});
            frames(1);
        }
        fingers().release(0);
        frames(1);
    }

    engine::ui::Canvas& canvas;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollRectTest, ClampedContentStaysOverTheViewport) {
    scroll->movementType = MovementType::Clamped;
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f); // at the top
    // The content is 400 taller than the viewport. Moving up by 100 gives 1 - 100 / 400 = 0.75.
    drag(150, 250);
    EXPECT_NEAR(content->anchoredPosition().y, 100.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-4f);
    drag(150, 290);
    // 100 + 140 + 180 would be 420, which is clamped to 400.
    drag(110, 290);
    EXPECT_NEAR(content->anchoredPosition().y, 400.0f, 1e-3f); // the bottom edge reached
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    drag(250, 110); // back down, past the top
    drag(250, 110);
    drag(250, 110);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 1e-3f);

    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAfterBeingPulledPastTheEdge) {
    scroll->movementType = MovementType::Elastic;
    fingers().press(0, {200, 250});
    frames(1);
    fingers().move(0, {200, 150});
    frames(1);
    // Pulled down 100 past the top: it follows with resistance.
    const float pulled = content->anchoredPosition().y;
    // The exact resistance is left open: the content must move, but by less than the finger's 100.
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -100.0f);
    fingers().release(0);
    frames(20);
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollRectTest, InertiaCarriesTheContentOnAndSlowsDown) {
    // No edge may stop the content or pull it back, so movement after the release comes from
    // inertia.
    scroll->movementType = MovementType::Unrestricted;
    scroll->inertia = true;
    drag(100, 200);
    const float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    frames(1);
    const float after = content->anchoredPosition().y;
    EXPECT_GT(after, released);
    frames(100);
    // Compared exactly: the velocity has to reach zero, not just become small.
    EXPECT_EQ(scroll->velocity().y, 0.0f);
}

} // namespace
