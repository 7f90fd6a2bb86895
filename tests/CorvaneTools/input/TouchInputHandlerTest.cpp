/*
 * Drives the touch input with simulated fingers, stepping frame by frame and checking which events
 * come out. A handler component owns the on/off state and the settings, and gives access to a
 * single touch manager that turns finger positions into down, held, up, tap and swipe events. The
 * tests follow that path to its listeners: a counting component, and an example that shows a panel
 * per finger. Order matters in the setup: a component's fields are filled in while its object is
 * inactive, and finger changes take effect when the next frame runs.
 */
#include "CorvaneTools/input/BaseTouchInput.h"
#include "CorvaneTools/input/InputExample.h"
#include "TouchFixture.h"
#include "engine/log/LogCapture.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiObjects.h"
#include "engine/ui/UiTypes.h"

#include <memory>
#include <stdexcept>

namespace touchtest {
namespace {

using CorvaneTools::TouchInput::BaseTouchInput;
using CorvaneTools::TouchInput::InputExample;
using engine::core::SceneObject;
using engine::device::Cursor;
using engine::device::CursorLockMode;

class TouchInputHandlerTest : public TouchFixture {};

TEST_F(TouchInputHandlerTest, InputIsOffUntilSwitchedOn) {
    TouchInputHandler& h = makeHandler("Input", false);
    // The handler registers itself even while its input is off, so being the current instance says
    // nothing about being active.
    EXPECT_EQ(TouchInputHandler::INSTANCE, &h);
    EXPECT_FALSE(h.IsInputActive());
    EXPECT_TRUE(h.PlayerControllerReady());
    record();
    fingers().tap(0, {10, 10});
    frames(2);
    EXPECT_TRUE(events.empty());

    // The tap made while input was off is lost, not queued: after switching on, only the new tap
    // is counted.
    h.Initialise();
    fingers().tap(0, {10, 10});
    frames(2);
    EXPECT_EQ(count("up"), 1);
    h.SetActive(false);
    fingers().tap(0, {10, 10});
    frames(2);
    EXPECT_EQ(count("up"), 1);
}

TEST_F(TouchInputHandlerTest, DelayedActivationWaitsAndAnySetActiveCancelsIt) {
    TouchInputHandler& h = makeHandler("Input", false);
    h.SetActiveWithDelay(true, 0.25f);
    // With frames of 0.1 s, two frames make 0.2 s, still short of 0.25 s; the third reaches 0.3 s
    // and switches input on.
    frames(2);
    EXPECT_FALSE(h.IsInputActive());
    frames(1);
    EXPECT_TRUE(h.IsInputActive());

    h.SetActiveWithDelay(false, 0.25f);
    h.SetActiveWithDelay(false, 1.0f); // replaces the first
    // Five frames are 0.5 s: past the 0.25 s of the first request but short of the 1.0 s of the
    // second. Still being active proves that the first request was dropped.
    frames(5);
    EXPECT_TRUE(h.IsInputActive());
    h.SetActive(true); // cancels the pending one
    // Together with the five frames before, this makes 1.5 s, well past the 1.0 s at which the
    // cancelled request would have switched input off.
    frames(10);
    EXPECT_TRUE(h.IsInputActive());
}

TEST_F(TouchInputHandlerTest, ANewerHandlerReplacesTheOlderButNotTheManager) {
    // The two handlers get thresholds far apart, 5 s and 0 s, so that the length of a hold shows
    // whose settings are in force.
    settings.TapTreshold = 5.0f;
    TouchInputHandler& first = handler();
    TouchManager& m = manager();
    record();
    SceneObject* firstObject = &first.sceneObject();
    // A reference that turns null on destruction; the raw pointer could not be used to ask whether
    // the object still exists.
    engine::object::Ref<SceneObject> firstRef = firstObject;

    auto& other = world().createDataAsset<TouchManagerSettings>();
    other.TapTreshold = 0.0f;
    TouchInputHandler& second = makeHandler("Input 2", true, &other);
    EXPECT_EQ(TouchInputHandler::INSTANCE, &second);
    fingers().press(0, {10, 10});
    frames(1); // the older one still runs this frame, but only the registered one ticks
    // Two handlers are present during this frame, and a count of 2 would mean that both had ticked
    // the shared manager.
    EXPECT_EQ(count("down"), 1);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(&TouchInputHandler::TOUCH_MANAGER(), &m);
    EXPECT_EQ(m.settings, &settings);
    frames(3);
    fingers().release(0);
    frames(1);
    EXPECT_EQ(count("tap"), 1); // held 0.3 s: a tap by the first handler's settings
}

TEST_F(TouchInputHandlerTest, TheManagerNeedsAHandlerAndFallsBackToDefaultSettings) {
    // Without a handler the two accessors differ: TOUCH_MANAGER() throws, while
    // ExistingTouchManager() returns null and is the one to use for a mere check.
    EXPECT_THROW(TouchInputHandler::TOUCH_MANAGER(), std::logic_error);
    EXPECT_EQ(TouchInputHandler::ExistingTouchManager(), nullptr);

    SceneObject& object = world().createSceneObject("Input");
    auto& h = object.addComponent<TouchInputHandler>();
    EXPECT_TRUE(h.IsInputActive()); // a new handler starts active
    // Capturing starts before the manager is first asked for, because that call is what falls back
    // to default settings. It stores them on the handler as well, so handler and manager share one
    // settings object, and it logs a single warning.
    engine::log::ScopedLogCapture log;
    TouchManager& m = TouchInputHandler::TOUCH_MANAGER();
    ASSERT_TRUE(h.Settings);
    EXPECT_EQ(m.settings, h.Settings);
    EXPECT_EQ(h.Settings->MaxSimultaneousTouch, 1);
    EXPECT_EQ(log.count(engine::log::Severity::Warning), 1u);
}

// Runs two engines one after the other with limits of 1 and then 2 touches. The size of
// currentFinger follows the limit, so a manager left over from the first run would show up as size
// 1 in the second.
TEST(TouchManagerLifetimeTest, TheManagerEndsWithItsWorld) {
    CorvaneTools::registerToolkitTypes();
    for (int run = 0; run < 2; ++run) {
        engine::runtime::Engine engine(std::make_unique<engine::time::FixedStepClock>(0.1));
        engine.world().scenes().createScene("Run");
        auto& s = engine.world().createDataAsset<TouchManagerSettings>();
        s.MaxSimultaneousTouch = run + 1;
        SceneObject& object = engine.world().createSceneObject("Input");
        // The object is inactive while the component is added, so Settings is in place before the
        // handler wakes up. Activating first would let it start without them.
        object.setActive(false);
        object.addComponent<TouchInputHandler>().Settings = &s;
        object.setActive(true);
        EXPECT_EQ(TouchInputHandler::TOUCH_MANAGER().currentFinger.size(),
                  static_cast<std::size_t>(run + 1));
        engine.runFrames(2);
    }
    EXPECT_EQ(TouchInputHandler::ExistingTouchManager(), nullptr);
    EXPECT_FALSE(TouchInputHandler::INSTANCE);
}

TEST_F(TouchInputHandlerTest, CursorModeLocksOnlyWhenEnabled) {
    struct Case {
        bool use;
        TouchInputHandler::CursorMode mode;
        CursorLockMode expected;
    };
    using Mode = TouchInputHandler::CursorMode;
    // With the mode switched off, even NAV3D leaves the cursor as it was. With it on, NAV3D locks
    // the cursor and MENU frees it.
    const Case cases[] = {{false, Mode::NAV3D, CursorLockMode::Confined},
                          {true, Mode::NAV3D, CursorLockMode::Locked},
                          {true, Mode::MENU, CursorLockMode::None}};
    for (const Case& c : cases) {
        // Starts from a state that SetCursorMode() doesn't produce in these cases, so an untouched
        // cursor can be told from one set to None or Locked.
        Cursor::setLockState(CursorLockMode::Confined);
        TouchInputHandler::USE_CURSOR_MODE = c.use;
        TouchInputHandler::SetCursorMode(c.mode);
        EXPECT_EQ(Cursor::lockState(), c.expected);
    }
}

TEST_F(TouchInputHandlerTest, FingersKnowWhetherTheyAreOverTheUi) {
    settings.MaxSimultaneousTouch = 2;
    record();
    fingers().press(0, {50, 50});
    frames(1);
    EXPECT_FALSE(records.at(0)->isOverUI); // no event system: never over the UI
    EXPECT_FALSE(TouchManager::IsPointerOverSceneObject());
    fingers().release(0);
    frames(2);

    SceneObject::create("EventSystem").addComponent<engine::ui::EventSystem>();
    engine::ui::RectTransform& canvas = engine::ui::createUiObject("Canvas");
    canvas.sceneObject().addComponent<engine::ui::Canvas>();
    canvas.sceneObject().addComponent<engine::ui::GraphicRaycaster>();
    engine::ui::RectTransform& button = engine::ui::createUiObject("Button", &canvas);
    // Anchors and pivot at the origin with a size of 100 by 100 make the button cover 0 to 100 on
    // both axes. The finger at (50, 50) is therefore on it and the one at (500, 500) is not.
    button.setAnchors({0, 0}, {0, 0});
    button.setPivot({0, 0});
    button.setSizeDelta({100, 100});
    button.sceneObject().addComponent<engine::ui::Image>();
    frames(1);

    // Drops what the first press recorded, so that records holds just the two touches that follow.
    takeEvents();
    fingers().press(0, {50, 50});
    fingers().press(1, {500, 500});
    frames(1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0]->isOverUI);
    EXPECT_FALSE(records[1]->isOverUI);
    // One finger over the UI is enough, as finger 1 is outside the button here. After finger 0
    // moves off as well, the answer becomes false.
    EXPECT_TRUE(TouchManager::IsPointerOverSceneObject());
    fingers().move(0, {500, 600});
    frames(1);
    EXPECT_FALSE(manager().currentFinger[0]->isOverUI); // refreshed every held frame
    EXPECT_FALSE(TouchManager::IsPointerOverSceneObject());
}

// Counts what reaches its handlers.
class TouchCounter : public BaseTouchInput {
public:
    // The base type has to be declared for reflection to know this class as a BaseTouchInput; the
    // test registers it before adding the component.
    CLIMB_REFLECTED(TouchCounter) { type.base<BaseTouchInput>(); }
    void OnDown(FingerTouch&) override { ++downs; }
    void OnHeld(FingerTouch&) override { ++helds; }
    void OnUp(FingerTouch&) override { ++ups; }
    void OnTap(FingerTouch&) override { ++taps; }
    void OnSwipe(SwipeInfo&) override { ++swipes; }
    int downs = 0, helds = 0, ups = 0, taps = 0, swipes = 0;
};

TEST_F(TouchInputHandlerTest, BaseTouchInputListensWhileEnabled) {
    engine::reflect::registerTypes<TouchCounter>();
    handler();
    auto& counter = SceneObject::create("Counter").addComponent<TouchCounter>();
    // The press frame gives OnDown and no OnHeld. The second frame and the move frame give the two
    // helds, and the fourth frame gives OnUp. The finger travels 700 upwards, which makes the
    // touch a swipe and not a tap.
    fingers().press(0, {100, 100});
    frames(2);
    fingers().move(0, {100, 800});
    frames(1);
    fingers().release(0);
    frames(1);
    EXPECT_EQ(counter.downs, 1);
    EXPECT_EQ(counter.helds, 2);
    EXPECT_EQ(counter.ups, 1);
    EXPECT_EQ(counter.taps, 0);
    EXPECT_EQ(counter.swipes, 1);

    counter.setEnabled(false);
    // The counter is the only listener, so empty lists mean that disabling it removed its
    // subscriptions, not merely that it ignores the calls.
    EXPECT_TRUE(manager().OnTouchDown.empty());
    EXPECT_TRUE(manager().onSwipe.empty());
    fingers().tap(0, {100, 100});
    frames(2);
    EXPECT_EQ(counter.downs, 1);
    counter.setEnabled(true);
    fingers().tap(0, {100, 100});
    frames(2);
    // One more down, not two: enabling again subscribes the component a single time.
    EXPECT_EQ(counter.downs, 2);
    EXPECT_EQ(counter.taps, 1);
}

class InputExampleTest : public TouchFixture {
protected:
    InputExampleTest() {
        engine::ui::registerUiTypes(); // the panels are copied field by field
        settings.MaxSimultaneousTouch = 2;
        handler();
        // The templates live on an inactive holder, as loaded templates do.
        SceneObject& holder = SceneObject::create("Templates");
        holder.setActive(false);
        engine::ui::RectTransform& panel = engine::ui::createUiObject("Panel", &holder.transform());
        // The labels are told apart by child index alone, so their number and order must match
        // what the example writes into them.
        for (int i = 0; i < 4; ++i) {
            engine::ui::createUiObject("Label", &panel)
                .sceneObject()
                .addComponent<engine::ui::Text>();
        }
        SceneObject& marker = world().createSceneObject("Marker", nullptr, &holder.transform());
        SceneObject& holderOfPanels = SceneObject::create("Panels");
        SceneObject& object = SceneObject::create("Example");
        // Kept inactive until the templates and the container are assigned, because the component
        // begins its work on activation.
        object.setActive(false);
        example = &object.addComponent<InputExample>();
        example->inputPanel_template = &panel.sceneObject();
        example->tapdislay = &marker;
        example->container = &holderOfPanels.transform();
        object.setActive(true);
        container = &holderOfPanels.transform();
    }
    std::string label(SceneObject& panel, int i) {
        return panel.transform().child(i).sceneObject().getComponent<engine::ui::Text>()->text();
    }

    InputExample* example = nullptr;
    engine::core::Transform* container = nullptr;
};

// Finger 1 is pressed without finger 0, so the panel has to be looked up by finger id and not by
// the number of panels.
TEST_F(InputExampleTest, APanelPerFingerShowsItsState) {
    fingers().press(1, {100, 100});
    frames(1);
    SceneObject* panel = example->PanelOf(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(&panel->transform().parent()->sceneObject(), &container->sceneObject());
    EXPECT_EQ(label(*panel, 0), "1");
    EXPECT_EQ(label(*panel, 1), "False");
    EXPECT_EQ(label(*panel, 2), "0.00");
    // The move from (100, 100) to (130, 140) is 30 across and 40 up, a distance of 50. Two frames
    // of 0.1 s after the press give the held time of 0.20.
    fingers().move(1, {130, 140});
    frames(2);
    EXPECT_EQ(label(*panel, 2), "50.00");
    EXPECT_EQ(label(*panel, 3), "0.20");

    // Taken before the release, since the same frame both forgets the panel and destroys its
    // object.
    engine::object::Ref<SceneObject> ref = panel;
    fingers().release(1);
    frames(1);
    EXPECT_EQ(example->PanelOf(1), nullptr);
    EXPECT_FALSE(ref);
}

TEST_F(InputExampleTest, TapsShowAMarkerBrieflyAndSwipesAreLogged) {
    engine::log::ScopedLogCapture log;
    fingers().tap(0, {100, 100});
    frames(2);
    // The marker becomes a child of the example itself and not of the panel container, so counting
    // its children is enough to see it come and go.
    ASSERT_EQ(example->transform().childCount(), 1);
    frames(2);
    EXPECT_EQ(example->transform().childCount(), 0);

    fingers().press(0, {100, 100});
    frames(1);
    // From x 100 to x 700 gives the length 600. A move to the right is reported as 90, so the
    // angle is not counted from the x axis.
    fingers().move(0, {700, 100});
    frames(1);
    fingers().release(0);
    frames(1);
    EXPECT_TRUE(log.contains(engine::log::Severity::Info,
                             "Swipe Detected! Direction : RIGHT, Angle : 90, Length : 600"));
}

} // namespace
} // namespace touchtest
