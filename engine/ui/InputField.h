#pragma once

#include "engine/math/Color.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

namespace engine::ui {

class Image;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
CLIMB_REFLECT_EXTERNAL(ContentType);

// A one-line text field. A press selects and focuses it; while focused it takes the characters
// typed each frame (engine::input::Input::text()), filtered by contentType and cut at
// characterLimit (code points; 0 for none), Backspace removes the last character, Return (or
// keypad Enter) ends the edit, Escape ends it restoring the text from before the edit.
// Selecting something else (or pressing outside any control) also ends the edit. The text is
// shown in textComponent (as plain text), the placeholder while it is empty, and a caret at
// the end while focused. Editing is at the end only (no caret movement or selection).
class InputField : public Selectable {
public:
    CLIMB_REFLECTED(InputField);

    static constexpr float kCaretBlinkRate = 0.85f; // blinks per second

    reflect::EditorEvent<std::string> onValueChanged;
    reflect::EditorEvent<std::string> onEndEdit;
    object::Ref<Text> textComponent;
    object::Ref<Graphic> placeholder;
    math::Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    float caretWidth = 2.0f;

    const std::string& text() const { return text_; }
    // Applies the character limit; raises onValueChanged on change.
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    ContentType contentType() const { return contentType_; }
    void setContentType(ContentType type) { contentType_ = type; }
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int limit);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool value) { readOnly_ = value; }

    bool isFocused() const { return focused_; }
    void activateInputField();
    void deactivateInputField();

    // Whether `c` may be appended to `text` for this content type.
    static bool accepts(ContentType type, std::string_view text, char32_t c);

    unsigned handledUiEvents() const override;
    void onSelect() override;
    void onDeselect() override;
    void onUpdateSelected() override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void set(std::string text, bool notify);
    void refreshDisplay();
    void placeCaret();
    void removeLastCharacter();

    std::string text_;
    std::string textBeforeEdit_;
    ContentType contentType_ = ContentType::Standard;
    int characterLimit_ = 0;
    bool readOnly_ = false;
    bool focused_ = false;
    double focusTime_ = 0.0;
    object::Ref<Image> caret_;
};

} // namespace engine::ui
