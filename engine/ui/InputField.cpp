/*
 * Runs the editing of a text field, from gaining focus to the end of the edit. activateInputField
 * remembers the text and takes the selection, onUpdateSelected applies the keys and characters of
 * each update, and deactivateInputField gives the selection up and raises onEndEdit. Changes of
 * the text go through set, which cuts it to the limit, refreshes the label and placeholder and
 * notifies if asked. focused_ ties these together: without it, updates and deactivation do
 * nothing.
 */
#include "engine/ui/InputField.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/Utf8.h"
#include "engine/reflect/Reflect.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

#include <cmath>

namespace engine::ui {

CLIMB_REFLECT_EXTERNAL(ContentType) {
    type.name("engine.ui.ContentType")
        .enumerator("Standard", ContentType::Standard)
        .enumerator("IntegerNumber", ContentType::IntegerNumber)
        .enumerator("DecimalNumber", ContentType::DecimalNumber)
        .enumerator("Alphanumeric", ContentType::Alphanumeric);
}

// The text property uses setTextWithoutNotify, so writing it by reflection does not raise
// onValueChanged.
CLIMB_REFLECT(InputField) {
    type.name("engine.ui.InputField")
        .base<Selectable>()
        .property("text", &InputField::text, &InputField::setTextWithoutNotify)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .property("contentType", &InputField::contentType, &InputField::setContentType)
        .property("characterLimit", &InputField::characterLimit, &InputField::setCharacterLimit)
        .property("readOnly", &InputField::readOnly, &InputField::setReadOnly)
        .field("caretColor", &InputField::caretColor)
        .field("caretWidth", &InputField::caretWidth)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit);
}

namespace {

// The first `limit` code points of `text`.
void cutToLimit(std::string& text, int limit) {
    if (limit <= 0) {
        return;
    }
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the first byte of a code point is counted, so the cut never splits one: "aéb" with
        // limit 2 is cut at byte 3, after both bytes of é.
        if (!input::Utf8::isContinuation(text[i]) && count++ == limit) {
            text.resize(i);
            return;
        }
    }
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

} // namespace

bool InputField::accepts(ContentType type, std::string_view text, char32_t c) {
    // Control characters are refused for every type, so a line break or a delete code never enters
    // the text.
    if (c < 0x20 || c == 0x7f) {
        return false;
    }
    switch (type) {
    case ContentType::Standard:
        return true;
    case ContentType::IntegerNumber:
        // Characters are only appended, so an empty text means that the minus would come first.
        return isDigit(c) || (c == U'-' && text.empty());
    case ContentType::DecimalNumber:
        // Point and comma share one allowance: after "1.5" neither is accepted.
        return isDigit(c) || (c == U'-' && text.empty()) ||
               ((c == U'.' || c == U',') && text.find_first_of(".,") == std::string_view::npos);
    case ContentType::Alphanumeric:
        return isDigit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    return false;
}

void InputField::setCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Applies a lower limit to the existing text at once: "hello" with limit 3 becomes "hel" and
    // raises onValueChanged.
    std::string cut = text_;
    cutToLimit(cut, characterLimit_);
    set(std::move(cut), true);
}

void InputField::setText(std::string text) {
    set(std::move(text), true);
}

void InputField::setTextWithoutNotify(std::string text) {
    set(std::move(text), false);
}

void InputField::set(std::string text, bool notify) {
    // Cutting before the comparison means that text which differs only beyond the limit counts as
    // unchanged and does not notify.
    cutToLimit(text, characterLimit_);
    if (text == text_) {
        // The label and placeholder are plain fields that may have been assigned since, so they
        // are refreshed even for equal text.
        refreshDisplay();
        return;
    }
    // The text and display are updated before the event, so listeners already see the new value.
    text_ = std::move(text);
    refreshDisplay();
    if (notify) {
        onValueChanged.invoke(text_);
    }
}

void InputField::refreshDisplay() {
    if (Text* label = textComponent.get()) {
        // With rich text off, typed markup appears as the characters themselves.
        label->setRichText(false);
        label->setText(text_);
    }
    if (Graphic* p = placeholder.get()) {
        p->setEnabled(text_.empty());
    }
}

unsigned InputField::handledUiEvents() const {
    return Selectable::handledUiEvents() | kUiUpdateSelected;
}

void InputField::onEnable() {
    Selectable::onEnable();
    refreshDisplay();
}

void InputField::onDisable() {
    // Disabling in the middle of an edit ends it, so onEndEdit is raised here too.
    deactivateInputField();
    Selectable::onDisable();
}

void InputField::onSelect() {
    activateInputField();
}

void InputField::onDeselect() {
    deactivateInputField();
}

void InputField::activateInputField() {
    if (focused_ || !isActiveAndEnabled() || !isInteractable() || readOnly_) {
        return;
    }
    // Set before the selection changes, so that an onSelect caused by it returns at once instead
    // of activating again.
    focused_ = true;
    focusTime_ = time::Time::unscaledTime();
    textBeforeEdit_ = text_;
    // Needed when code activates the field directly; after onSelect the object may already be the
    // selected one.
    if (EventSystem* events = EventSystem::current();
        events && events->currentSelectedGameObject() != &sceneObject()) {
        events->setSelectedGameObject(&sceneObject());
    }
    placeCaret();
}

void InputField::deactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the selection is dropped, so an onDeselect caused by that returns early and
    // onEndEdit is raised once per edit.
    focused_ = false;
    if (Image* caret = caret_.get()) {
        caret->setEnabled(false);
    }
    if (EventSystem* events = EventSystem::current();
        events && events->currentSelectedGameObject() == &sceneObject()) {
        events->setSelectedGameObject(nullptr);
    }
    onEndEdit.invoke(text_);
}

void InputField::removeLastCharacter() {
    if (text_.empty()) {
        return;
    }
    std::string shorter = text_;
    // Removes the trailing continuation bytes, then the lead byte below, so one whole code point
    // goes: two bytes for é, one for a.
    while (!shorter.empty() && input::Utf8::isContinuation(shorter.back())) {
        shorter.pop_back();
    }
    if (!shorter.empty()) {
        shorter.pop_back();
    }
    set(std::move(shorter), true);
}

void InputField::onUpdateSelected() {
    if (!focused_) {
        return;
    }
    // Restores the text before ending the edit, so onEndEdit receives the old text. Returning here
    // also drops characters typed in the same frame.
    if (input::Input::keyDown(input::Key::Escape)) {
        set(textBeforeEdit_, true);
        deactivateInputField();
        return;
    }
    if (input::Input::keyDown(input::Key::Backspace)) {
        removeLastCharacter();
    }
    const auto typed = input::Input::text().codepoints();
    if (!typed.empty()) {
        std::string edited = text_;
        int count = input::Utf8::codepointCount(edited);
        for (char32_t c : typed) {
            if (characterLimit_ > 0 && count >= characterLimit_) {
                break;
            }
            // Checks against `edited`, which holds the characters accepted earlier in this loop,
            // so a second point typed in the same frame is refused.
            if (accepts(contentType_, edited, c)) {
                input::Utf8::append(edited, c);
                ++count;
            }
        }
        set(std::move(edited), true);
    }
    // Comes after the typed characters, so those arriving in the same frame as Return are still
    // part of the text.
    if (input::Input::keyDown(input::Key::Return) ||
        input::Input::keyDown(input::Key::KeypadEnter)) {
        deactivateInputField();
        return;
    }
    placeCaret();
}

void InputField::placeCaret() {
    Text* label = textComponent.get();
    RectTransform* own = RectTransform::of(transform());
    if (label == nullptr || own == nullptr) {
        return;
    }
    Image* caret = caret_.get();
    if (caret == nullptr) {
        // The caret is created on first use and then kept in caret_. It takes no raycasts, so it
        // does not block presses on the field, and ignores layout, so a layout group does not move
        // it. The zero pivot makes its position the lower left corner.
        RectTransform& rect = createUiObject("Caret", &transform());
        caret = &rect.sceneObject().addComponent<Image>();
        caret->setRaycastTarget(false);
        rect.sceneObject().addComponent<LayoutElement>().ignoreLayout = true;
        rect.setPivot({0.0f, 0.0f});
        caret_ = caret;
    }
    caret->setColor(caretColor);
    const float elapsed = static_cast<float>(time::Time::unscaledTime() - focusTime_);
    const float period = 1.0f / kCaretBlinkRate;
    // Visible for the first half of each period: about 0.59 of 1.18 seconds. Counting from
    // focusTime_ makes it start visible.
    caret->setEnabled(focused_ && std::fmod(elapsed, period) < period * 0.5f);

    const FontMetrics& metrics = FontMetrics::current();
    const std::string_view font = Font::keyOf(label->font().get());
    const float size = label->resolvedFontSize();
    const math::Vector2 pen = label->endCaretPosition();
    // The pen position is local to the label, but the caret is a child of the field, so it goes
    // through world space.
    const math::Vector3 world =
        label->transform().transformPoint({pen.x, pen.y + metrics.descent(font, size), 0.0f});
    auto* rect = RectTransform::of(caret->transform());
    rect->setSizeDelta({caretWidth, metrics.lineHeight(font, size)});
    rect->setPosition(world);
}

} // namespace engine::ui
