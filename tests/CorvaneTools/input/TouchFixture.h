/*
 * Lets a test script fingers, run frames and compare the event names the touch manager raised. A
 * test tunes settings first, then calls record(), which makes the handler and manager if needed
 * and subscribes to them. Finger input from fingers() takes effect as frames run, and the
 * callbacks fill events, records, pinches and turns for the test to check. Screen, cursor and
 * handler state is static, so it is shared between tests and put back at the end of each.
 */
#pragma once

#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/input/FingerTouch.h"
#include "CorvaneTools/input/PinchDetector.h"
#include "CorvaneTools/input/SwipeInfo.h"
#include "CorvaneTools/input/TouchInputHandler.h"
#include "CorvaneTools/input/TouchManager.h"
#include "CorvaneTools/input/TouchManagerSettings.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Cursor.h"
#include "engine/device/Screen.h"
#include "engine/input/SimulatedInput.h"
#include "engine/support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace touchtest {

using CorvaneTools::TouchInput::FingerTouch;
using CorvaneTools::TouchInput::SwipeInfo;
using CorvaneTools::TouchInput::TouchInputHandler;
using CorvaneTools::TouchInput::TouchManager;
using CorvaneTools::TouchInput::TouchManagerSettings;
using engine::math::Vector2;

// A running engine (0.1 s frames) on a 1000 x 2000 screen, a touch settings asset to tune and,
// once handler() or manager() is called, a touch input handler using it.
class TouchFixture : public engine::testing::EngineFixture {
protected:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 2000;

    TouchFixture() : settings(world().createDataAsset<TouchManagerSettings>()) {
        CorvaneTools::registerToolkitTypes();
        engine::device::Screen::setSize(kWidth, kHeight);
        settings.notifyLoaded();
    }
    // Screen, cursor and USE_CURSOR_MODE are static and outlive the fixture; without these resets
    // one test's values would leak into the next.
    ~TouchFixture() override {
        engine::device::Screen::reset();
        engine::device::Cursor::reset();
        TouchInputHandler::USE_CURSOR_MODE = false;
    }

    // A handler made active at once from the settings as they are now.
    TouchInputHandler& handler() {
        if (handler_ == nullptr) {
            handler_ = &makeHandler("Input");
        }
        return *handler_;
    }
    // The manager; makes a handler first when none exists.
    TouchManager& manager() {
        // Tests INSTANCE rather than handler_, so a handler built directly with makeHandler()
        // counts too and is not replaced by a second one.
        if (!TouchInputHandler::INSTANCE) {
            handler();
        }
        return TouchInputHandler::TOUCH_MANAGER();
    }

    // Builds a handler on its own object; a null `with` means the fixture's settings. Each call
    // adds another handler, and the newest becomes INSTANCE.
    TouchInputHandler& makeHandler(const std::string& name, bool autoEnabled = true,
                                   TouchManagerSettings* with = nullptr) {
        engine::core::SceneObject& object = world().createSceneObject(name);
        // The object sleeps while the component is added, so Settings and autoEnabledOnStart are
        // in place before activation starts the handler.
        object.setActive(false);
        auto& made = object.addComponent<TouchInputHandler>();
        made.Settings = with != nullptr ? with : &settings;
        made.autoEnabledOnStart = autoEnabled;
        object.setActive(true);
        return made;
    }

    engine::input::SimulatedInput& fingers() { return engine_.simulatedInput(); }

    // Subscribes to every event of the manager; each firing appends its name to `events`.
    void record() {
        // Call it once per test: a second call would subscribe again and double every name in
        // events.
        TouchManager& m = manager();
        auto finger = [this](const char* name) {
            return TouchManager::TouchMoveAction([this, name](FingerTouch& f) {
                events.emplace_back(name);
                // Only finger events add a record. Moves, swipes, pinches and turns add none, so
                // indexes in records and events need not match.
                records.push_back(&f);
            });
        };
        m.OnTouchDown += finger("down");
        m.OnTouchHeld += finger("held");
        m.OnTouchUpAfterDrag += finger("upAfterDrag");
        m.OnTouchUpNoDrag += finger("upNoDrag");
        m.OnTap += finger("tap");
        m.OnTouchUp += finger("up");
        m.OnMove += [this](TouchManager::TouchMoveType type) {
            // Move types are recorded by number, for example "move4" for Left.
            events.push_back("move" + std::to_string(static_cast<int>(type)));
        };
        m.onSwipe += [this](SwipeInfo&) {
            events.emplace_back("swipe");
        };
        m.OnPinchHeld += [this](float delta) {
            events.emplace_back("pinch");
            pinches.push_back(delta);
        };
        m.OnTurnHeld += [this](float delta) {
            events.emplace_back("turn");
            turns.push_back(delta);
        };
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const std::string& event : events) {
            n += event == name ? 1 : 0;
        }
        return n;
    }
    // Events recorded since the last call.
    std::vector<std::string> takeEvents() {
        std::vector<std::string> taken;
        taken.swap(events);
        records.clear();
        return taken;
    }

    TouchManagerSettings& settings;
    std::vector<std::string> events;
    std::vector<FingerTouch*> records;
    std::vector<float> pinches;
    std::vector<float> turns;

private:
    TouchInputHandler* handler_ = nullptr;
};

using Events = std::vector<std::string>;

} // namespace touchtest
