/*
 * Shows touch events on screen by cloning template objects and writing into their text labels. A
 * press stores a new panel in panels_ under the finger's id, held frames refill it, and the
 * release destroys it and drops the entry. A tap clones a marker that a routine destroys after a
 * short delay, while a swipe is only logged. When a template is unset, its panel or marker is not
 * made.
 */
#include "CorvaneTools/input/InputExample.h"

#include "engine/assets/Cloner.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <string>

namespace CorvaneTools::TouchInput {

using engine::core::SceneObject;
using engine::core::World;
using engine::object::Ref;

namespace {

constexpr float kTapDisplaySeconds = 0.1f;

// A panel with fewer children, or a child without a Text, is tolerated: that label is skipped.
void setLabel(SceneObject& panel, int child, std::string text) {
    if (child >= panel.transform().childCount()) {
        return;
    }
    if (auto* label =
            panel.transform().child(child).sceneObject().getComponent<engine::ui::Text>()) {
        label->setText(std::move(text));
    }
}

} // namespace

CLIMB_REFLECT(InputExample) {
    type.base<BaseTouchInput>()
        .field("inputPanel_template", &InputExample::inputPanel_template)
        .field("container", &InputExample::container)
        .field("tapdislay", &InputExample::tapdislay);
}

void InputExample::OnDown(FingerTouch& finger) {
    SceneObject* original = inputPanel_template.get();
    if (original == nullptr) {
        return;
    }
    SceneObject& panel = engine::assets::Cloner::instantiate(*original, container.get());
    // A finger id pressed again after a cancelled touch replaces its old panel.
    if (SceneObject* old = PanelOf(finger.id)) {
        World::current().destroy(*old);
    }
    // Also overwrites the entry of a replaced panel, so the map does not keep pointing at the
    // destroyed one.
    panels_[finger.id] = &panel;
    FillPanel(panel, finger);
}

void InputExample::OnHeld(FingerTouch& finger) {
    if (SceneObject* panel = PanelOf(finger.id)) {
        FillPanel(*panel, finger);
    }
}

void InputExample::OnUp(FingerTouch& finger) {
    if (SceneObject* panel = PanelOf(finger.id)) {
        World::current().destroy(*panel);
    }
    // Does nothing for an id without an entry, as after a press made while the template was unset.
    panels_.erase(finger.id);
}

void InputExample::OnTap(FingerTouch& finger) {
    (void)finger;
    SceneObject* marker = tapdislay.get();
    if (marker == nullptr) {
        return;
    }
    SceneObject& shown = engine::assets::Cloner::instantiate(*marker, &transform());
    startRoutine(destroyAfter(&shown, kTapDisplaySeconds));
}

void InputExample::OnSwipe(SwipeInfo& swipe) {
    engine::log::Log::info(fmt::format("Swipe Detected! Direction : {}, Angle : {}, Length : {}",
                                       directionName(swipe.direction), swipe.angle, swipe.length));
}

SceneObject* InputExample::PanelOf(int fingerId) const {
    const auto found = panels_.find(fingerId);
    return found != panels_.end() ? found->second.get() : nullptr;
}

void InputExample::FillPanel(SceneObject& panel, const FingerTouch& finger) {
    setLabel(panel, 0, fmt::format("{}", finger.id));
    setLabel(panel, 1, finger.isOverUI ? "True" : "False");
    // Straight-line distance from the press, not the path travelled: a finger 30 px right and 40
    // px up of its start shows 50.00.
    setLabel(panel, 2, fmt::format("{:.2f}", finger.diff().magnitude()));
    setLabel(panel, 3, fmt::format("{:.2f}", finger.holdDuration));
}

engine::routine::Routine InputExample::destroyAfter(Ref<SceneObject> object, float seconds) {
    co_await engine::routine::Wait::seconds(seconds);
    // The marker may have gone during the wait, so the reference is resolved only now.
    if (SceneObject* live = object.get()) {
        World::current().destroy(*live);
    }
}

} // namespace CorvaneTools::TouchInput
