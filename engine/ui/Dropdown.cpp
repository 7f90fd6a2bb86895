/*
 * Keeps a chosen index into the options and builds the pop-up list from scratch each time it
 * opens. Changes of value go through set, which clamps, updates the caption and may raise the
 * event. show creates two separate objects, a blocker under the root canvas and the list under the
 * control, and hide destroys both. Their DropdownListEntry components point back here, and
 * chooseItem sets the value and then closes the list.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DropdownListEntry.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObjects.h"

#include <algorithm>

namespace engine::ui {

CLIMB_REFLECT(DropdownOption) {
    type.name("engine.ui.DropdownOption")
        .field("text", &DropdownOption::text)
        .field("image", &DropdownOption::image);
}

// value is bound to the setter without notification, so setting it through reflection does not
// raise onValueChanged.
CLIMB_REFLECT(Dropdown) {
    type.name("engine.ui.Dropdown")
        .base<Selectable>()
        .field("options", &Dropdown::options)
        .field("captionText", &Dropdown::captionText)
        .field("captionImage", &Dropdown::captionImage)
        .property("value", &Dropdown::value, &Dropdown::setValueWithoutNotify)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("itemFontSize", &Dropdown::itemFontSize)
        .field("itemPadding", &Dropdown::itemPadding)
        .field("itemFont", &Dropdown::itemFont)
        .field("listColor", &Dropdown::listColor)
        .field("itemColor", &Dropdown::itemColor)
        .field("selectedItemColor", &Dropdown::selectedItemColor)
        .field("itemTextColor", &Dropdown::itemTextColor)
        .field("listSortingOrder", &Dropdown::listSortingOrder)
        .field("onValueChanged", &Dropdown::onValueChanged);
}

void Dropdown::setValue(int value) {
    set(value, true);
}

void Dropdown::setValueWithoutNotify(int value) {
    set(value, false);
}

void Dropdown::set(int value, bool notify) {
    const int last = static_cast<int>(options.size()) - 1;
    // With no options the value is 0; with three, 7 becomes 2 and -1 becomes 0.
    const int v = last < 0 ? 0 : std::clamp(value, 0, last);
    if (v == value_) {
        // The index is the same but the options may have been edited, so the caption is still
        // refreshed.
        refreshShownValue();
        return;
    }
    // Stored and shown before the event, so listeners that read value() or the caption see the new
    // choice.
    value_ = v;
    refreshShownValue();
    if (notify) {
        onValueChanged.invoke(value_);
    }
}

// options is public and can shrink without value_ following, so the index is checked here; out of
// range, the caption is emptied.
void Dropdown::refreshShownValue() {
    const DropdownOption* option = value_ >= 0 && static_cast<std::size_t>(value_) < options.size()
                                       ? &options[static_cast<std::size_t>(value_)]
                                       : nullptr;
    if (Text* caption = captionText.get()) {
        caption->setText(option ? option->text : std::string());
    }
    if (Image* image = captionImage.get()) {
        image->setSprite(option ? option->image : object::Ref<Sprite>());
        // An option without a sprite hides the image component instead of showing it with none.
        image->setEnabled(option && option->image);
    }
}

void Dropdown::addOptions(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        options.push_back({text, {}});
    }
    refreshShownValue();
}

// Resets the value to 0 without raising onValueChanged.
void Dropdown::clearOptions() {
    options.clear();
    value_ = 0;
    refreshShownValue();
}

void Dropdown::onEnable() {
    Selectable::onEnable();
    refreshShownValue();
}

void Dropdown::onDisable() {
    // The blocker lives under the root canvas, not under this object, so it would stay on screen
    // if it were not removed here.
    hide();
    Selectable::onDisable();
}

unsigned Dropdown::handledUiEvents() const {
    return Selectable::handledUiEvents() | kUiPointerClick;
}

void Dropdown::onPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !isInteractable()) {
        return;
    }
    if (isExpanded()) {
        hide();
    } else {
        show();
    }
}

// A list already marked for destruction counts as closed, so show can build a new one before the
// old one is gone.
bool Dropdown::isExpanded() const {
    const core::SceneObject* list = list_.get();
    return list != nullptr && !list->isDestroyRequested();
}

void Dropdown::show() {
    if (isExpanded() || !isActiveAndEnabled()) {
        return;
    }
    Canvas* own = getComponentInParent<Canvas>();
    if (own == nullptr) {
        return;
    }
    // The blocker must cover the whole interface, so it hangs from the root canvas even when the
    // control sits in a nested one.
    Canvas& root = own->rootCanvas();

    // Under the list, over everything else: a click there closes the list.
    RectTransform& blocker = createUiObject("Blocker", &root.transform());
    blocker.stretchToParent();
    auto& blockerCanvas = blocker.sceneObject().addComponent<Canvas>();
    blockerCanvas.setOverrideSorting(true);
    // One below the list, 29999 against 30000 by default, so the items stay clickable above the
    // blocker.
    blockerCanvas.setSortingOrder(listSortingOrder - 1);
    blocker.sceneObject().addComponent<GraphicRaycaster>();
    blocker.sceneObject().addComponent<Image>().setColor(math::Color::clear);
    auto& closer = blocker.sceneObject().addComponent<DropdownListEntry>();
    closer.dropdown = this;
    // Marks the blocker; real items carry indices from 0.
    closer.index = -1;
    blocker_ = &blocker.sceneObject();

    // The list hangs below the control, as wide as it.
    const float count = static_cast<float>(options.size());
    RectTransform& list = createUiObject("Dropdown List", &transform());
    // Anchored along the control's bottom edge with the pivot at the list's top, so it hangs
    // downwards. A width delta of 0 means as wide as the control, and three options of height 40
    // make it 120 high.
    list.setAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    list.setPivot({0.5f, 1.0f});
    list.setSizeDelta({0.0f, count * itemHeight});
    list.setAnchoredPosition({0.0f, 0.0f});
    auto& listCanvas = list.sceneObject().addComponent<Canvas>();
    listCanvas.setOverrideSorting(true);
    listCanvas.setSortingOrder(listSortingOrder);
    list.sceneObject().addComponent<GraphicRaycaster>();
    list.sceneObject().addComponent<Image>().setColor(listColor);
    // Keeps a layout group on the control from arranging the list as one of its children.
    list.sceneObject().addComponent<LayoutElement>().ignoreLayout = true;
    list_ = &list.sceneObject();

    for (std::size_t i = 0; i < options.size(); ++i) {
        RectTransform& item = createUiObject("Item " + std::to_string(i), &list);
        item.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        item.setPivot({0.5f, 1.0f});
        item.setSizeDelta({0.0f, itemHeight});
        // Items stack down from the top edge: at height 40, item 2 sits at -80.
        item.setAnchoredPosition({0.0f, -static_cast<float>(i) * itemHeight});
        item.sceneObject().addComponent<Image>().setColor(
            static_cast<int>(i) == value_ ? selectedItemColor : itemColor);
        auto& entry = item.sceneObject().addComponent<DropdownListEntry>();
        entry.dropdown = this;
        entry.index = static_cast<int>(i);

        RectTransform& label = createUiObject("Item Label", &item);
        label.stretchToParent();
        label.setOffsetMin({itemPadding, 0.0f});
        label.setOffsetMax({-itemPadding, 0.0f});
        auto& text = label.sceneObject().addComponent<Text>();
        text.setText(options[i].text);
        text.setRichText(false);
        text.setFont(itemFont);
        text.setFontSize(itemFontSize);
        text.setColor(itemTextColor);
        text.setAlignment(TextAnchor::MiddleLeft);
        // Leaves the item's own image as the target of the touch.
        text.setRaycastTarget(false);
    }
}

void Dropdown::hide() {
    core::World* world = core::World::currentOrNull();
    if (world == nullptr) {
        return;
    }
    if (core::SceneObject* list = list_.get(); list && !list->isDestroyRequested()) {
        world->destroy(*list);
    }
    if (core::SceneObject* blocker = blocker_.get(); blocker && !blocker->isDestroyRequested()) {
        world->destroy(*blocker);
    }
    // Dropped at once, so the control no longer refers to objects on their way out.
    list_.reset();
    blocker_.reset();
}

void Dropdown::chooseItem(int index) {
    // Listeners run while the list is still open. Picking the option already chosen raises no
    // event but still closes the list.
    setValue(index);
    hide();
}

} // namespace engine::ui
