#pragma once

#include "CorvaneTools/input/BaseTouchInput.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/routine/Routine.h"

#include <map>

namespace CorvaneTools::TouchInput {

// Demonstration of the touch events: one panel per finger down showing its id, whether it is
// over the UI, how far it moved from the press and how long it has been held; a short-lived
// marker per tap; a log line per swipe.
class InputExample : public BaseTouchInput {
public:
    CLIMB_REFLECTED(InputExample);

    // A panel with four text labels as its first four children.
    engine::object::Ref<engine::core::SceneObject> inputPanel_template;
    // Parent of the panels.
    engine::object::Ref<engine::core::Transform> container;
    // Marker shown for 0.1 s at each tap.
    engine::object::Ref<engine::core::SceneObject> tapdislay;

    void OnDown(FingerTouch& finger) override;
    void OnHeld(FingerTouch& finger) override;
    void OnUp(FingerTouch& finger) override;
    void OnTap(FingerTouch& finger) override;
    void OnSwipe(SwipeInfo& swipe) override;

    // The panel of a finger that is down, or null.
    engine::core::SceneObject* PanelOf(int fingerId) const;

private:
    static void FillPanel(engine::core::SceneObject& panel, const FingerTouch& finger);
    engine::routine::Routine destroyAfter(engine::object::Ref<engine::core::SceneObject> object,
                                          float seconds);

    std::map<int, engine::object::Ref<engine::core::SceneObject>> panels_;
};

} // namespace CorvaneTools::TouchInput
