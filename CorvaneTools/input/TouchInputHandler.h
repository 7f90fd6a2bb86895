#pragma once

#include "CorvaneTools/input/TouchManager.h"
#include "CorvaneTools/input/TouchManagerSettings.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <memory>

namespace CorvaneTools::TouchInput {

// The scene's input owner: switches touch processing on and off, holds the settings asset and
// ticks the one TouchManager every frame while input is active.
//
// One per scene: a newer handler destroys the older one's scene object and takes its place. It
// runs early in the frame (after the UI event system, which answers "is this finger over the
// UI" for this frame, and before ordinary game code, which then sees this frame's touch events).
class TouchInputHandler : public engine::core::Component {
public:
    CLIMB_REFLECTED(TouchInputHandler);

    enum class CursorMode : int { NAV3D = 0, MENU = 1 };

    static constexpr int kExecutionOrder = -1500;

    // The live handler.
    static inline engine::object::Ref<TouchInputHandler> INSTANCE;
    // Whether SetCursorMode() changes the cursor lock at all.
    static inline bool USE_CURSOR_MODE = false;

    // The manager. The first read makes it from INSTANCE's Settings (a new default asset, given
    // to the handler, when it has none); it stays for the rest of the run (until the world
    // ends), also when the handler is replaced. Reading it before any handler was created
    // throws std::logic_error.
    static TouchManager& TOUCH_MANAGER();
    // The manager if it was made already, else null; never makes one.
    static TouchManager* ExistingTouchManager() { return touchManager.get(); }

    bool IsInputActive() const { return isInputActive_; }
    void SetIsInputActive(bool value) { isInputActive_ = value; }
    bool PlayerControllerReady() const { return true; }

    // Cancels a pending delayed activation, then switches input on or off.
    void SetActive(bool value);
    // Cancels a pending delayed activation and calls SetActive(value) after `delay` game
    // seconds.
    void SetActiveWithDelay(bool value, float delay);
    // SetActive(true).
    virtual void Initialise();
    virtual void ResetControls() {}

    // With USE_CURSOR_MODE: NAV3D locks the cursor, MENU frees it.
    static void SetCursorMode(CursorMode mode);

    engine::object::Ref<TouchManagerSettings> Settings;
    // Input is active from creation.
    bool autoEnabledOnStart = true;

    ~TouchInputHandler() override;

protected:
    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    struct WorldLink;

    engine::routine::Routine activateAfter(bool value, float delay);
    void cancelDelayedActivation();

    // The one manager, made lazily.
    static inline std::unique_ptr<TouchManager> touchManager;

    bool isInputActive_ = false;
    engine::routine::RoutineHandle delayedActivation_;
};

CLIMB_REFLECT_EXTERNAL(TouchInputHandler::CursorMode);

} // namespace CorvaneTools::TouchInput
