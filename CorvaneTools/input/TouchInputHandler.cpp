/*
 * Switches touch processing on and off and decides when the shared touch manager is made and
 * dropped. onCreate registers the component in INSTANCE and, by default, activates input; onUpdate
 * then ticks the manager through TOUCH_MANAGER(), and onDestroy or the destructor clears the
 * registration. The manager is static as well, so a replacement handler carries on with the
 * manager its predecessor used. Activation is immediate or deferred through a routine, with one
 * delayed change pending at a time.
 */
#include "CorvaneTools/input/TouchInputHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/Cursor.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Wait.h"

#include <stdexcept>

namespace CorvaneTools::TouchInput {

using engine::core::World;

CLIMB_REFLECT_EXTERNAL(TouchInputHandler::CursorMode) {
    type.name("CorvaneTools.TouchInput.TouchInputHandler.CursorMode")
        .enumerator("NAV3D", TouchInputHandler::CursorMode::NAV3D)
        .enumerator("MENU", TouchInputHandler::CursorMode::MENU);
}

CLIMB_REFLECT(TouchInputHandler) {
    using H = TouchInputHandler;
    type.base<engine::core::Component>()
        .field("Settings", &H::Settings)
        .field("autoEnabledOnStart", &H::autoEnabledOnStart)
        .method("SetActive", &H::SetActive, {"value"})
        .method("SetActiveWithDelay", &H::SetActiveWithDelay, {"value", "delay"})
        .method("Initialise", &H::Initialise)
        .method("ResetControls", &H::ResetControls)
        .staticField("USE_CURSOR_MODE", &H::USE_CURSOR_MODE)
        .staticMethod("SetCursorMode", &H::SetCursorMode, {"mode"});
}

// Held by the world's end-of-frame work: the manager (and the settings it refers to) goes with
// the world, so a later engine starts without one.
struct TouchInputHandler::WorldLink {
    explicit WorldLink(const TouchManager* made) : manager(made) {}
    WorldLink(const WorldLink&) = delete;
    WorldLink& operator=(const WorldLink&) = delete;
    ~WorldLink() {
        // The address check keeps a link from resetting a manager other than the one it was made
        // for.
        if (touchManager.get() == manager) {
            touchManager.reset();
        }
    }
    const TouchManager* manager;
};

TouchManager& TouchInputHandler::TOUCH_MANAGER() {
    if (touchManager) {
        return *touchManager;
    }
    TouchInputHandler* handler = INSTANCE.get();
    if (handler == nullptr) {
        throw std::logic_error(
            "TouchInputHandler.TOUCH_MANAGER read before any TouchInputHandler was created");
    }
    if (!handler->Settings) {
        engine::log::Log::warning(
            "[TouchInputHandler] No TouchManagerSettings set, using default settings");
        auto& defaults = World::current().createDataAsset<TouchManagerSettings>();
        defaults.notifyLoaded();
        handler->Settings = &defaults;
    }
    // The manager copies the reference at this moment, so assigning another asset to Settings
    // later does not reach a manager that already exists.
    touchManager = std::make_unique<TouchManager>(handler->Settings);
    // The lambda does nothing when it runs; its capture is what matters, because WorldLink's
    // destructor fires when the world drops the work. The shared_ptr keeps the callable copyable
    // although WorldLink is not.
    World::current().addEndOfFrameWork([link = std::make_shared<WorldLink>(touchManager.get())] {});
    return *touchManager;
}

TouchInputHandler::~TouchInputHandler() {
    // Removed without a destruction step (its world going away): the registration must not
    // outlive the object, object ids are reused by the next world.
    if (INSTANCE.id() == id()) {
        INSTANCE.reset();
    }
}

void TouchInputHandler::onCreate() {
    TouchInputHandler* older = INSTANCE.get();
    if (older != nullptr && older != this) {
        World::current().destroy(older->sceneObject());
    }
    // The older handler's onDestroy compares ids, so once this line has run its late destruction
    // leaves the new registration alone.
    INSTANCE = this;
    if (autoEnabledOnStart) {
        Initialise();
    }
}

void TouchInputHandler::onUpdate() {
    // A replaced handler still runs until its destruction completes at the end of the frame;
    // only the registered one ticks, so no frame is processed twice.
    if (isInputActive_ && INSTANCE.id() == id()) {
        TOUCH_MANAGER().UpdateTouch();
    }
}

void TouchInputHandler::onDestroy() {
    if (INSTANCE.id() == id()) {
        INSTANCE.reset();
    }
}

// The latest request wins: SetActiveWithDelay(false, 2) followed one second later by
// SetActive(true) leaves input on. SetIsInputActive writes the same flag but leaves a pending
// delay running.
void TouchInputHandler::SetActive(bool value) {
    cancelDelayedActivation();
    isInputActive_ = value;
}

void TouchInputHandler::SetActiveWithDelay(bool value, float delay) {
    cancelDelayedActivation();
    delayedActivation_ = startRoutine(activateAfter(value, delay));
}

void TouchInputHandler::Initialise() {
    SetActive(true);
}

void TouchInputHandler::SetCursorMode(CursorMode mode) {
    if (!USE_CURSOR_MODE) {
        return;
    }
    engine::device::Cursor::setLockState(mode == CursorMode::NAV3D
                                             ? engine::device::CursorLockMode::Locked
                                             : engine::device::CursorLockMode::None);
}

engine::routine::Routine TouchInputHandler::activateAfter(bool value, float delay) {
    co_await engine::routine::Wait::seconds(delay);
    // The handle is cleared first because SetActive cancels whatever it names, which here would be
    // the routine now running.
    delayedActivation_ = {};
    SetActive(value);
}

void TouchInputHandler::cancelDelayedActivation() {
    if (!delayedActivation_.isNone()) {
        stopRoutine(delayedActivation_);
        delayedActivation_ = {};
    }
}

} // namespace CorvaneTools::TouchInput
