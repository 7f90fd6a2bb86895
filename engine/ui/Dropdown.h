#pragma once

#include "engine/math/Color.h"
#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/DropdownOption.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace engine::core {
class SceneObject;
}

namespace engine::ui {

// A control showing one of several options. A click opens a list of the options below it
// (built from the list settings, on its own canvas layer above everything at
// listSortingOrder, with a transparent full-screen blocker under it); a click on an item
// chooses it and closes the list, a click anywhere else just closes it. The chosen option's
// text and image go to captionText and captionImage.
class Dropdown : public Selectable {
public:
    CLIMB_REFLECTED(Dropdown);

    std::vector<DropdownOption> options;
    object::Ref<Text> captionText;
    object::Ref<Image> captionImage;
    reflect::EditorEvent<int> onValueChanged;

    // The list.
    float itemHeight = 40.0f;
    float itemFontSize = 24.0f;
    float itemPadding = 10.0f;
    object::Ref<Font> itemFont;
    math::Color listColor = math::Color::white;
    math::Color itemColor = math::Color::white;
    math::Color selectedItemColor{0.85f, 0.85f, 0.85f, 1.0f};
    math::Color itemTextColor{0.2f, 0.2f, 0.2f, 1.0f};
    int listSortingOrder = 30000;

    int value() const { return value_; }
    // Clamped to the options; refreshes the caption and raises onValueChanged on change.
    void setValue(int value);
    void setValueWithoutNotify(int value);
    void refreshShownValue();
    void addOptions(const std::vector<std::string>& texts);
    void clearOptions();

    bool isExpanded() const;
    void show();
    void hide();
    // What a click on list item `index` does.
    void chooseItem(int index);

    unsigned handledUiEvents() const override;
    void onPointerClick(PointerEventData& data) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void set(int value, bool notify);

    int value_ = 0;
    object::Ref<core::SceneObject> list_;
    object::Ref<core::SceneObject> blocker_;
};

} // namespace engine::ui
