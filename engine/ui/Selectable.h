#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEventHandler.h"

namespace engine::ui {

enum class SelectableTransition { None, ColorTint };
CLIMB_REFLECT_EXTERNAL(SelectableTransition);

// Base of the controls (buttons, toggles, sliders, text fields, drop-downs). A control reacts
// only while interactable: its own flag and every canvas group above it (up to one that
// ignores its parents) must allow it. With the ColorTint transition the target graphic is
// tinted by state (disabled, pressed, selected, normal), refreshed every frame.
class Selectable : public core::Component, public UiEventHandler {
public:
    CLIMB_REFLECTED(Selectable);

    bool interactable() const { return interactable_; }
    void setInteractable(bool value);
    // The own flag and the canvas groups above.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    object::Ref<Graphic> targetGraphic;
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;

    unsigned handledUiEvents() const override;
    void onPointerDown(PointerEventData& data) override;
    void onPointerUp(PointerEventData& data) override;
    void onSelect() override {}
    void onDeselect() override {}

protected:
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;
    void refreshTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace engine::ui
