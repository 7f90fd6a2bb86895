/*
 * Drives buttons with simulated fingers and checks when a click fires, what stops it and how the
 * tint follows the state. The fixture builds a canvas and an event system, and each button raises
 * a counter that belongs to the test. Tests run a frame once the objects are built, apply finger
 * actions with frames in between, then read the counters. These are not reset inside a test, so
 * later expectations include earlier clicks.
 */
#include "engine/ui/Button.h"

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

using engine::math::Color;
using engine::math::Vector2;
using engine::ui::Button;
using engine::ui::CanvasGroup;

namespace {

class ButtonTest : public engine::testing::UiFixture {
protected:
    ButtonTest() : canvas(makeCanvas()) { makeEventSystem(); }

    // The listener keeps the raw pointer to the counter, so the counter must outlive any click the
    // button can still get; the tests hold it in a local. The button sits on the image's own
    // object and tints that image.
    Button& makeButton(const std::string& name, engine::math::Rect rect, int* clicks) {
        auto& image = makeImage(name, canvas.transform(), rect);
        auto& button = image.sceneObject().addComponent<Button>();
        button.targetGraphic = &image;
        button.onClick.addListener([clicks] { ++*clicks; });
        return button;
    }

    engine::ui::Canvas& canvas;
};

TEST_F(ButtonTest, ClickFiresOnReleaseOverThePressedButton) {
    int clicks = 0;
    int otherClicks = 0;
    makeButton("A", {0, 0, 100, 100}, &clicks);
    makeButton("B", {200, 0, 100, 100}, &otherClicks);
    frames(1);

    fingers().press(0, {50, 50});
    frames(1);
    EXPECT_EQ(clicks, 0); // nothing on the press
    fingers().release(0);
    frames(1);
    EXPECT_EQ(clicks, 1);

    // Released over another button: neither clicks.
    fingers().press(0, {50, 50});
    frames(1);
    // x 250 lies inside B (200 to 300), so this release has a button under it, just not the one
    // that took the press.
    fingers().move(0, {250, 50});
    frames(1);
    fingers().release(0);
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(otherClicks, 0);

    // Leaving and coming back before the release still clicks.
    fingers().press(0, {50, 50});
    frames(1);
    fingers().move(0, {400, 400});
    frames(1);
    fingers().move(0, {60, 60});
    frames(1);
    fingers().release(0);
    frames(1);
    EXPECT_EQ(clicks, 2);

    // Pressed outside, released over it: no click.
    fingers().press(0, {400, 400});
    frames(1);
    fingers().move(0, {50, 50});
    frames(1);
    fingers().release(0);
    frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, TwoFingersClickTwoButtons) {
    int a = 0;
    int b = 0;
    makeButton("A", {0, 0, 100, 100}, &a);
    makeButton("B", {200, 0, 100, 100}, &b);
    frames(1);
    fingers().press(0, {50, 50});
    fingers().press(1, {250, 50});
    frames(1);
    // The second finger lifts first while the first is still down, so a press has to be remembered
    // per finger: b counts at once and a waits for finger 0.
    fingers().release(1);
    frames(1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(a, 0);
    fingers().release(0);
    frames(1);
    EXPECT_EQ(a, 1);
}

TEST_F(ButtonTest, NoClickWhileNotInteractable) {
    int clicks = 0;
    Button& button = makeButton("A", {0, 0, 100, 100}, &clicks);
    frames(1);

    button.setInteractable(false);
    tap({50, 50});
    EXPECT_EQ(clicks, 0);
    button.setInteractable(true);

    auto& group = canvas.sceneObject().addComponent<CanvasGroup>();
    group.setInteractable(false);
    tap({50, 50});
    EXPECT_EQ(clicks, 0);
    // The button's own flag is true again by now, so this false comes from the group on the
    // canvas.
    EXPECT_FALSE(button.isInteractable());
    group.setInteractable(true);

    button.setEnabled(false);
    tap({50, 50});
    EXPECT_EQ(clicks, 0);
    button.setEnabled(true);

    // One click, not four: the three blocked taps are dropped and not replayed once input is
    // allowed.
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ChildGraphicsClickTheButtonAndBlockersSwallowTouches) {
    int clicks = 0;
    Button& button = makeButton("A", {0, 0, 100, 100}, &clicks);
    auto& label = engine::ui::createUiObject("Label", &button.transform());
    label.stretchToParent();
    label.sceneObject().addComponent<engine::ui::Text>().setText("OK");
    frames(1);
    tap({50, 50});
    EXPECT_EQ(clicks, 1);

    // A transparent full-screen image on a higher canvas catches the touch.
    auto& blocker = makeCanvas("Blocker", 999999);
    auto& cover = engine::ui::createUiObject("Cover", &blocker.transform());
    cover.stretchToParent();
    // Alpha 0 keeps an image out of the draw list, yet it still takes touches.
    cover.sceneObject().addComponent<engine::ui::Image>().setColor(Color::clear);
    frames(1);
    tap({50, 50});
    EXPECT_EQ(clicks, 1);
    blocker.sceneObject().setActive(false);
    tap({50, 50});
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, TintFollowsPressAndInteractability) {
    int clicks = 0;
    Button& button = makeButton("A", {0, 0, 100, 100}, &clicks);
    auto* image = button.targetGraphic.get();
    frames(1);
    // The tint is read from rendererColor, and the exact comparisons need it to arrive within the
    // one frame that follows a change.
    EXPECT_EQ(image->rendererColor(), button.colors.normalColor);
    fingers().press(0, {50, 50});
    frames(1);
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(image->rendererColor(), button.colors.pressedColor);
    fingers().release(0);
    frames(1);
    EXPECT_FALSE(button.isPressed());
    button.setInteractable(false);
    frames(1);
    EXPECT_EQ(image->rendererColor(), button.colors.disabledColor);
}

TEST_F(ButtonTest, DraggingAScrollViewCancelsTheClickOfAButtonInIt) {
    auto& view = makeRect("View", canvas.transform(), {0, 0, 300, 300});
    view.sceneObject().addComponent<engine::ui::Image>();
    auto& content = makeRect("Content", view, {0, 0, 300, 900});
    auto& scroll = view.sceneObject().addComponent<engine::ui::ScrollRect>();
    scroll.content = &content;
    scroll.horizontal = false;
    scroll.movementType = engine::ui::MovementType::Unrestricted;
    int clicks = 0;
    auto& image = makeImage("Button", content, {0, 0, 100, 100});
    image.sceneObject().addComponent<Button>().onClick.addListener([&] { ++clicks; });
    frames(1);

    fingers().press(0, {50, 50});
    frames(1);
    fingers().move(0, {50, 53}); // below the drag threshold
    frames(1);
    fingers().move(0, {50, 90});
    frames(1);
    EXPECT_TRUE(scroll.isDragging());
    // The content follows the whole 40 from the press at y 50 to 90, including the 3 before the
    // threshold. The button moves along to y 40..140, so the finger is still over it at the
    // release and the missing click is due to the drag, not to leaving the button.
    EXPECT_NEAR(content.anchoredPosition().y, 40.0f, 1e-3f);
    fingers().release(0);
    frames(1);
    EXPECT_EQ(clicks, 0);
}

} // namespace
