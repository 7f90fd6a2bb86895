#pragma once

#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/Reflected.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

// An on/off control: a click flips it. `graphic` (the check mark) is shown only while on;
// onValueChanged is raised with the new value on every change.
class Toggle : public Selectable {
public:
    CLIMB_REFLECTED(Toggle);

    reflect::EditorEvent<bool> onValueChanged;
    object::Ref<Graphic> graphic;

    bool isOn() const { return isOn_; }
    void setIsOn(bool value);
    void setIsOnWithoutNotify(bool value);

    const object::Ref<ToggleGroup>& group() const { return group_; }
    void setGroup(object::Ref<ToggleGroup> group);

    unsigned handledUiEvents() const override;
    void onPointerClick(PointerEventData& data) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void set(bool value, bool notify);
    void showGraphic();

    bool isOn_ = true;
    object::Ref<ToggleGroup> group_;
};

} // namespace engine::ui
