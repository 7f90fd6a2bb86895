/*
 * Operates sliders, toggles, a dropdown and a text field through simulated touches and keys, and
 * checks both the resulting state and the callbacks that report it. A shared fixture supplies the
 * canvas and the event system; the slider and input field fixtures build their control on top, add
 * listeners that append to vectors, and run a frame before the first touch. Comparing those
 * vectors shows how often events fire and with which values, not just the final state.
 */
#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::math::Rect;
using engine::math::Vector2;
using engine::ui::RectTransform;
using engine::ui::Slider;
using engine::ui::SliderDirection;
using engine::ui::Toggle;
using engine::ui::ToggleGroup;

namespace {

class ControlsTest : public engine::testing::UiFixture {
protected:
    ControlsTest() : canvas(makeCanvas()), events(makeEventSystem()) {}

    engine::ui::Canvas& canvas;
    engine::ui::EventSystem& events;
};

// A 200 x 20 slider at (100, 100): background image, slide area with a handle, fill area.
class SliderTest : public ControlsTest {
protected:
    // Both areas are stretched over the whole slider, so value v lies at x = 100 + 200 * v, and
    // the 20 wide handle is centred there. The tests rely on this mapping to turn a finger
    // position into a value. The fill ignores touches, while the handle keeps taking them so that
    // it can be grabbed.
    SliderTest() {
        auto& background = makeImage("Slider", canvas.transform(), {100, 100, 200, 20});
        slider = &background.sceneObject().addComponent<Slider>();
        RectTransform& root = *background.rectTransform();
        auto stretched = [](RectTransform& r) {
            r.setAnchors({0, 0}, {1, 1});
            r.setSizeDelta({0, 0});
            r.setAnchoredPosition({0, 0});
        };
        RectTransform& fillArea = engine::ui::createUiObject("Fill Area", &root);
        stretched(fillArea);
        fill = &engine::ui::createUiObject("Fill", &fillArea);
        fill->sceneObject().addComponent<engine::ui::Image>().setRaycastTarget(false);
        fill->setSizeDelta({0, 0});
        RectTransform& slideArea = engine::ui::createUiObject("Handle Slide Area", &root);
        stretched(slideArea);
        handle = &engine::ui::createUiObject("Handle", &slideArea);
        handle->setSizeDelta({20, 0});
        handle->sceneObject().addComponent<engine::ui::Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->onValueChanged.addListener([this](float v) { values.push_back(v); });
        frames(1);
    }

    float handleCentreX() {
        const auto c = handle->worldCorners();
        return (c[0].x + c[2].x) * 0.5f;
    }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

TEST_F(SliderTest, PressingAndDraggingSetTheValueUnderTheFinger) {
    // At value 0 the handle covers x 90..110, so this press lands beside it and the value jumps to
    // the finger: (150 - 100) / 200 = 0.25.
    fingers().press(0, {150, 110});
    frames(1);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);
    fingers().move(0, {250, 110});
    frames(1);
    EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);
    fingers().move(0, {1000, 300}); // past the end: clamped
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    fingers().release(0);
    frames(1);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[1], 0.75f, 1e-5f);

    // The fill reaches the value, the handle sits on it.
    slider->setValue(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.5f);
    EXPECT_NEAR(fill->worldCorners()[2].x, 200.0f, 1e-3f);
    EXPECT_NEAR(handleCentreX(), 200.0f, 1e-3f);
}

TEST_F(SliderTest, WholeNumbersRangesAndDirections) {
    slider->setMinValue(0);
    slider->setMaxValue(10);
    slider->setWholeNumbers(true);
    fingers().press(0, {133, 110}); // 1.65 -> 2
    frames(1);
    EXPECT_FLOAT_EQ(slider->value(), 2.0f);
    fingers().move(0, {137, 110}); // 1.85: still 2, no event
    frames(1);
    fingers().release(0);
    frames(1);
    EXPECT_EQ(values, (std::vector<float>{2.0f}));

    // Clamped to 0, which differs from 2 and so is the second event. The silent setter below
    // rounds 7.4 to 7 and adds none, which leaves two.
    slider->setValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->setValueWithoutNotify(7.4f);
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    EXPECT_EQ(values.size(), 2u);

    slider->setDirection(SliderDirection::RightToLeft);
    tap({140, 110}); // a fifth from the left end, off the handle (now at 150..170)
    EXPECT_FLOAT_EQ(slider->value(), 8.0f);
    // Counted from the right, the finger is at 1 - 0.2 = 0.8, or 8 of 10. The fill now grows from
    // the right edge, so its left anchor carries the value.
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0.2f);
}

TEST_F(SliderTest, PressingTheHandleKeepsTheFingersOffset) {
    slider->setValue(0.5f);
    // The handle must be laid out at x 190..210 before the press, or the finger would miss it and
    // the value would jump.
    frames(1);
    fingers().press(0, {205, 110}); // 5 right of the handle's centre
    frames(1);
    // A press beside the handle at this x would give 105 / 200 = 0.525. Grabbed by the handle, the
    // offset of 5 is kept, so x 245 puts the centre at 240 and the value at 140 / 200 = 0.7.
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    fingers().move(0, {245, 110});
    frames(1);
    EXPECT_NEAR(slider->value(), 0.7f, 1e-5f);
    EXPECT_NEAR(handleCentreX(), 240.0f, 1e-3f);
}

TEST_F(ControlsTest, TogglesFlipOnClickAndGroupsKeepOneOn) {
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
    auto& groupObject = engine::ui::createUiObject("Group", &canvas.transform());
    auto& group = groupObject.sceneObject().addComponent<ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
        auto& image = makeImage("Toggle" + std::to_string(i), canvas.transform(),
                                {static_cast<float>(i) * 100.0f, 0, 50, 50});
        auto& check = makeImage("Check", image.transform(), {0, 0, 50, 50});
        check.setRaycastTarget(false);
        auto& toggle = image.sceneObject().addComponent<Toggle>();
        toggle.graphic = &check;
        toggle.setIsOn(i == 0);
        // Added after setIsOn, so the initial states do not reach the log.
        toggle.onValueChanged.addListener(
            [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&toggle);
    }
    frames(1);

    // Without a group a click flips it.
    tap({125, 25});
    EXPECT_TRUE(toggles[1]->isOn());
    tap({125, 25});
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_EQ(toggles[1]->graphic->rendererColor().a, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"1+", "1-"}));

    log.clear();
    // Only toggle 0 is on as they join, so nothing has to change and no event is logged. The tap
    // then has two effects in a fixed order: the old toggle reports off before the new one reports
    // on.
    for (Toggle* t : toggles) {
        t->setGroup(&group);
    }
    tap({225, 25});
    EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
    EXPECT_EQ(toggles[2]->graphic->rendererColor().a, 1.0f);
    // The last one on stays on...
    tap({225, 25});
    EXPECT_TRUE(toggles[2]->isOn());
    // ...unless the group allows switching off.
    group.allowSwitchOff = true;
    tap({225, 25});
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_FALSE(group.anyTogglesOn());
}

TEST_F(ControlsTest, DropdownOpensAListAndClosesOnAChoiceOrOutside) {
    auto& image = makeImage("Dropdown", canvas.transform(), {100, 400, 200, 40});
    auto& dropdown = image.sceneObject().addComponent<engine::ui::Dropdown>();
    auto& caption = engine::ui::createUiObject("Label", &image.transform());
    caption.setAnchors({0, 0}, {1, 1});
    caption.setSizeDelta({0, 0});
    auto& label = caption.sceneObject().addComponent<engine::ui::Text>();
    label.setRaycastTarget(false);
    dropdown.captionText = &label;
    dropdown.itemHeight = 30;
    dropdown.addOptions({"Low", "Medium", "High"});
    std::vector<int> chosen;
    dropdown.onValueChanged.addListener([&](int v) { chosen.push_back(v); });
    frames(1);
    EXPECT_EQ(label.text(), "Low");

    tap({150, 420});
    ASSERT_TRUE(dropdown.isExpanded());
    drawList();
    // The list is its own layer, above the canvas.
    const auto layers = engine::ui::UiSystem::instance().layers();
    // The test made one canvas, so opening the list adds at least two layers. The list's own has
    // to come last in the sorted order.
    ASSERT_GE(layers.size(), 3u);
    EXPECT_EQ(layers.back()->sortingOrder(), dropdown.listSortingOrder);

    // Items hang below the control, 30 high each: "High" is at y 310..340.
    tap({150, 325});
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(label.text(), "High");
    EXPECT_EQ(chosen, (std::vector<int>{2}));

    // A click outside closes it without a choice; it does not reach what is below.
    int below = 0;
    auto& other = makeImage("Other", canvas.transform(), {500, 0, 100, 100});
    other.sceneObject().addComponent<engine::ui::Button>().onClick.addListener([&] { ++below; });
    frames(1);
    tap({150, 420});
    ASSERT_TRUE(dropdown.isExpanded());
    // This point is right over the other button, so a count of 0 shows that the closing tap is
    // consumed. After a further frame the same tap gets through.
    tap({550, 50});
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(below, 0);
    EXPECT_EQ(chosen.size(), 1u);
    frames(1);
    tap({550, 50});
    EXPECT_EQ(below, 1);

    dropdown.setValue(7);
    EXPECT_EQ(dropdown.value(), 2); // clamped to the options
}

class InputFieldTest : public ControlsTest {
protected:
    // The text and the placeholder are children of the field's image, which spans x 100..400 and y
    // 100..140. Taps at (200, 120) therefore land in the field, and the one at (700, 500) lands
    // outside it.
    InputFieldTest() {
        auto& image = makeImage("Field", canvas.transform(), {100, 100, 300, 40});
        field = &image.sceneObject().addComponent<engine::ui::InputField>();
        auto& textRect = engine::ui::createUiObject("Text", &image.transform());
        textRect.setAnchors({0, 0}, {1, 1});
        textRect.setSizeDelta({0, 0});
        text = &textRect.sceneObject().addComponent<engine::ui::Text>();
        auto& placeholderRect = engine::ui::createUiObject("Placeholder", &image.transform());
        placeholder = &placeholderRect.sceneObject().addComponent<engine::ui::Text>();
        placeholder->setText("Enter...");
        field->textComponent = text;
        field->placeholder = placeholder;
        field->onValueChanged.addListener([this](const std::string& v) { changes.push_back(v); });
        field->onEndEdit.addListener([this](const std::string& v) { ends.push_back(v); });
        frames(1);
    }

    // The whole string is handed over before the frame runs, so one call raises one change however
    // many characters it holds.
    void type(const char* utf8) {
        fingers().typeText(utf8);
        frames(1);
    }
    // Down and up get a frame each, so the key is released again before the next call and the same
    // key can be pressed several times in a row.
    void key(engine::input::Key k) {
        fingers().keyDown(k);
        frames(1);
        fingers().keyUp(k);
        frames(1);
    }

    engine::ui::InputField* field = nullptr;
    engine::ui::Text* text = nullptr;
    engine::ui::Text* placeholder = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, APressFocusesTypingEditsAndReturnEnds) {
    type("ignored");
    EXPECT_EQ(field->text(), "");
    tap({200, 120});
    ASSERT_TRUE(field->isFocused());
    EXPECT_EQ(events.currentSelectedGameObject(), &field->sceneObject());

    type("héllo");
    EXPECT_EQ(field->text(), "héllo");
    EXPECT_EQ(text->text(), "héllo");
    EXPECT_FALSE(placeholder->enabled());
    key(engine::input::Key::Backspace);
    key(engine::input::Key::Backspace);
    EXPECT_EQ(field->text(), "hél");
    key(engine::input::Key::Backspace);
    EXPECT_EQ(field->text(), "hé");
    key(engine::input::Key::Backspace);
    EXPECT_EQ(field->text(), "h"); // a two-byte character goes at once
    key(engine::input::Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"h"}));
    // One change for the whole typed word and one for each of the four Backspaces. The text typed
    // without focus and the Return add none.
    EXPECT_EQ(changes.size(), 5u);
    type("more");
    EXPECT_EQ(field->text(), "h");
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEditAndEscapeRestores) {
    field->setText("start");
    tap({200, 120});
    type("!");
    tap({700, 500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"start!"}));

    tap({200, 120});
    type("??");
    // Escape goes back to the text held when this edit began, not to the very first one, and the
    // end event reports that restored text.
    key(engine::input::Key::Escape);
    EXPECT_EQ(field->text(), "start!");
    EXPECT_EQ(ends.back(), "start!");

    field->setText("");
    EXPECT_TRUE(placeholder->enabled());
}

TEST_F(InputFieldTest, ContentTypeAndLimitFilterTyping) {
    struct Case {
        engine::ui::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    // A limit of 0 means no limit. Unwanted characters are dropped and the rest kept: an integer
    // takes a minus only at the start, so -12-3.4x gives -1234, and a decimal keeps only its first
    // point, so -1.5.2,7 gives -1.527. Control characters are dropped too. In the first row the
    // character after the hex escape must not be a hex digit, or it would become part of the
    // escape.
    const Case cases[] = {
        {engine::ui::ContentType::Standard, 0, "a b\x01!", "a b!"},
        {engine::ui::ContentType::IntegerNumber, 0, "-12-3.4x", "-1234"},
        {engine::ui::ContentType::DecimalNumber, 0, "-1.5.2,7", "-1.527"},
        {engine::ui::ContentType::Alphanumeric, 0, "ab_1 é2", "ab12"},
        {engine::ui::ContentType::Standard, 3, "abcdef", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText("");
        field->setContentType(c.type);
        field->setCharacterLimit(c.limit);
        tap({200, 120});
        type(c.typed);
        EXPECT_EQ(field->text(), c.expected);
        // Ends the edit, so the next case starts unfocused and its tap opens a new one.
        key(engine::input::Key::Return);
    }
    // Lowering the limit trims text that is already there: abc from the last case becomes ab.
    field->setCharacterLimit(2);
    EXPECT_EQ(field->text(), "ab");
}

} // namespace
