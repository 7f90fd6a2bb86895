/*
 * Pins down the rules by which the touch manager turns raw fingers into events: order of firing,
 * tap, drag and swipe limits, the touch zone, finger slots, two-finger mode and move types. Most
 * tests subscribe with record(), play a press, move and release one frame at a time, and compare
 * the collected names. Limits are probed on both sides, using 0.1 s frames and a 1000 x 2000
 * screen. Many cases share one manager, so events are taken out between presses to keep counts
 * separate.
 */
#include "TouchFixture.h"
#include "engine/reflect/Reflection.h"
#include "engine/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace touchtest {
namespace {

using TouchState = TouchManager::TouchState;
using MoveType = TouchManager::TouchMoveType;

class TouchManagerTest : public TouchFixture {};

// The first half reads a newly constructed object, so it sees the built-in defaults and nothing
// the fixture did to its own asset.
TEST_F(TouchManagerTest, NewSettingsHoldTheDefaultsAndLoadByFieldName) {
    TouchManagerSettings fresh;
    EXPECT_TRUE(fresh.useRectZone);
    EXPECT_FALSE(fresh.touchZoneInverse);
    EXPECT_EQ(fresh.touchRectArea, engine::math::Rect(0, 0, 1, 1));
    EXPECT_EQ(fresh.MaxSimultaneousTouch, 1);
    EXPECT_TRUE(fresh.overrideDoubleTouchMode);
    EXPECT_FALSE(fresh.useTwoFingerTouch);
    EXPECT_FALSE(fresh.useMoveType);
    EXPECT_FLOAT_EQ(fresh.moveTypeSensitivity, 0.5f);
    EXPECT_FALSE(fresh.useDragRestriction);
    EXPECT_FLOAT_EQ(fresh.dragTreshold, 0.1f);
    EXPECT_FLOAT_EQ(fresh.TapTreshold, 0.1f);
    EXPECT_FLOAT_EQ(fresh.swipeMaxDuration, 1.0f);
    EXPECT_FLOAT_EQ(fresh.swipeMinLength, 500.0f);

    // JSON keys must match the field names exactly, and a rectangle is given as an array of x, y,
    // width and height.
    engine::reflect::overwriteFromJson(
        settings, nlohmann::json{{"MaxSimultaneousTouch", 3}, {"touchRectArea", {0, 0.5, 1, 0.5}}});
    EXPECT_EQ(settings.MaxSimultaneousTouch, 3);
    EXPECT_EQ(settings.touchRectArea, engine::math::Rect(0, 0.5f, 1, 0.5f));
    const auto* type =
        engine::reflect::TypeRegistry::find("CorvaneTools.TouchInput.TouchManagerSettings");
    ASSERT_NE(type, nullptr);
    EXPECT_NE(type->findField("swipeMinLength"), nullptr);
}

// One-shot callbacks run after the regular ones: "nextDown" follows "down", and "nextTap" comes
// last, even after "up".
TEST_F(TouchManagerTest, AShortPressReleasesInOrderWithOneRecord) {
    record();
    int nextTaps = 0;
    manager().OnNextDown += [this](FingerTouch&) {
        events.emplace_back("nextDown");
    };
    manager().OnNextTap += [&](FingerTouch& f) {
        events.emplace_back("nextTap");
        ++nextTaps;
        // No held frame lies between press and release here, so the hold time is still zero when
        // the tap is raised.
        EXPECT_FLOAT_EQ(f.holdDuration, 0.0f);
    };

    fingers().press(0, {100, 100});
    frames(1);
    EXPECT_EQ(takeEvents(), (Events{"down", "nextDown"}));
    FingerTouch* finger = manager().currentFinger[0];
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->start, Vector2(100, 100));
    EXPECT_EQ(manager().CurrentTouchState(), TouchState::SINGLE);

    fingers().release(0);
    frames(1);
    EXPECT_EQ(events, (Events{"upNoDrag", "tap", "up", "nextTap"}));
    for (FingerTouch* seen : records) {
        EXPECT_EQ(seen, finger); // the same record for every event of the press
    }
    EXPECT_EQ(manager().currentFinger[0], nullptr);
    EXPECT_EQ(manager().CurrentTouchState(), TouchState::NONE);

    fingers().tap(0, {100, 100});
    frames(2);
    // The second tap leaves the count at one, since the one-shot list was used up by the first.
    EXPECT_EQ(nextTaps, 1);
}

// The press frame counts as 0 s and each held frame adds 0.1 s; the release frame adds nothing.
// One held frame gives 0.1 s, equal to the threshold and still a tap, while two give 0.2 s and no
// tap.
TEST_F(TouchManagerTest, TapsLastAtMostTheTapThreshold) {
    struct Case {
        int heldFrames;
        bool tap;
    };
    record();
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{5, false}}) {
        fingers().press(0, {100, 100});
        frames(1 + c.heldFrames);
        fingers().release(0);
        frames(1);
        EXPECT_EQ(count("held"), c.heldFrames) << c.heldFrames;
        EXPECT_EQ(count("tap"), c.tap ? 1 : 0) << c.heldFrames;
        EXPECT_EQ(count("up"), 1) << c.heldFrames;
        takeEvents();
    }
}

// Each held frame moves `current` into `previous` before reading the new position. A resting
// finger therefore has zero delta(), while diff() keeps measuring from the start: (130, 140) minus
// (100, 100) is (30, 40).
TEST_F(TouchManagerTest, HeldFramesTrackPositionsAndDuration) {
    record();
    fingers().press(0, {100, 100});
    frames(1);
    fingers().move(0, {130, 140});
    frames(1);
    frames(1); // resting
    FingerTouch& finger = *manager().currentFinger[0];
    EXPECT_EQ(count("held"), 2);
    EXPECT_EQ(finger.current, Vector2(130, 140));
    EXPECT_EQ(finger.previous, Vector2(130, 140));
    EXPECT_EQ(finger.delta(), Vector2(0, 0));
    EXPECT_EQ(finger.diff(), Vector2(30, 40));
    EXPECT_NEAR(finger.holdDuration, 0.2f, 1e-6f);
    fingers().move(0, {150, 140});
    frames(1);
    // Relative to the last frame, not to the start: 150 minus 130 is 20.
    EXPECT_EQ(finger.delta(), Vector2(20, 0));
}

// The default drag threshold of 0.1 is a share of the screen: 0.1 x 1000 is 100 px and 0.1 x 2000
// is 200 px. A drag must go beyond it on one axis, in either direction, so exactly 100 or 200
// still counts as no drag. Without the restriction even 600 px ends as "upNoDrag".
TEST_F(TouchManagerTest, ReleasesSplitIntoAfterDragAndNoDrag) {
    struct Case {
        bool restrict;
        Vector2 move;
        const char* release;
    };
    // Drag thresholds on this screen: 100 px across, 200 px up or down.
    const Case cases[] = {
        {false, {600, 0}, "upNoDrag"},    {true, {100, 0}, "upNoDrag"},
        {true, {-101, 0}, "upAfterDrag"}, {true, {0, 200}, "upNoDrag"},
        {true, {0, -201}, "upAfterDrag"},
    };
    record();
    for (const Case& c : cases) {
        settings.useDragRestriction = c.restrict;
        fingers().press(0, {500, 1000});
        frames(1);
        fingers().move(0, Vector2(500, 1000) + c.move);
        frames(1);
        // Clears "down" and "held", so that front() below is the first event of the release, the
        // one that tells the two kinds apart.
        takeEvents();
        fingers().release(0);
        frames(1);
        EXPECT_EQ(takeEvents().front(), c.release) << c.move.x << "," << c.move.y;
    }
}

// A length of exactly 500 px is enough and 499 is not. The move frame counts as held too, so the
// last case lasts 15 held frames, or 1.5 s, which is over the 1 s limit.
TEST_F(TouchManagerTest, SwipesNeedLengthAndSpeed) {
    struct Case {
        float length;
        int heldFrames; // after the move
        bool swipe;
    };
    const Case cases[] = {{499, 0, false}, {500, 0, true}, {900, 3, true}, {900, 14, false}};
    record();
    for (const Case& c : cases) {
        fingers().press(0, {100, 100});
        frames(1);
        fingers().move(0, {100, 100 + c.length});
        frames(1 + c.heldFrames);
        fingers().release(0);
        frames(1);
        EXPECT_EQ(count("swipe"), c.swipe ? 1 : 0) << c.length << " after " << c.heldFrames;
        // Only the time limit cancels a swipe; one that is merely too short, like 499 px, raises
        // nothing but is not marked cancelled.
        EXPECT_EQ(manager().swipe.cancelled, c.heldFrames > 10);
        if (c.swipe) {
            EXPECT_EQ(manager().swipe.direction, SwipeInfo::Direction::UP);
            EXPECT_FLOAT_EQ(manager().swipe.length, c.length);
        }
        takeEvents();
    }
}

// One-shot lists are emptied when they fire, yet a callback may add to them meanwhile. The
// addition must survive the emptying and wait for the next press.
TEST_F(TouchManagerTest, TheNextListsRunOnce) {
    record();
    int downs = 0;
    int swipes = 0;
    TouchManager& m = manager();
    // One that subscribes itself again stays for the next press only.
    std::function<void(FingerTouch&)> again = [&](FingerTouch&) {
        ++downs;
        if (downs < 2) {
            // Runs on the first press and subscribes for the second; there `downs` reaches 2, so
            // it does not subscribe again and the third press finds nothing.
            m.OnNextDown += again;
        }
    };
    m.OnNextDown += again;
    m.onNextSwipe += [&](SwipeInfo& s) {
        ++swipes;
        EXPECT_TRUE(s.ended);
    };
    for (int press = 0; press < 3; ++press) {
        fingers().press(0, {100, 100});
        frames(1);
        fingers().move(0, {100, 900});
        frames(1);
        fingers().release(0);
        frames(1);
    }
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(swipes, 1);
    EXPECT_EQ(count("swipe"), 3);
    EXPECT_TRUE(m.OnNextDown.empty());
}

// Subscribing to an event while it fires must not disturb the round in progress. The first press
// calls only 1. The second calls 1, which adds another copy of `second`, and then the single copy
// added during the first press, giving 1, 1, 2.
TEST_F(TouchManagerTest, ACallbackChangesOnlyTheNextFiring) {
    TouchManager& m = manager();
    std::vector<int> calls;
    TouchManager::TouchMoveAction second = [&](FingerTouch&) {
        calls.push_back(2);
    };
    m.OnTouchDown += [&](FingerTouch&) {
        calls.push_back(1);
        m.OnTouchDown += second;
    };
    fingers().tap(0, {10, 10});
    frames(2);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    fingers().tap(0, {10, 10});
    frames(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 2}));
}

TEST_F(TouchManagerTest, ZoneRules) {
    // The upper half of the screen.
    settings.touchRectArea = {0, 0.5f, 1, 0.5f};
    record();
    // The zone is given in shares of the screen and scaled to pixels: 0.5 x 2000 puts its lower
    // edge at 1000 and makes it 1000 high.
    EXPECT_EQ(manager().InputRect(), engine::math::Rect(0, 1000, 1000, 1000));

    // Pressed outside: nothing for the whole press, also once it moves in.
    fingers().press(0, {500, 500});
    frames(1);
    fingers().move(0, {500, 1500});
    frames(2);
    fingers().release(0);
    frames(1);
    EXPECT_TRUE(takeEvents().empty());

    // Slid out: no more held frames, but the release still comes.
    fingers().press(0, {500, 1500});
    frames(1);
    fingers().move(0, {500, 500});
    frames(2);
    fingers().release(0);
    frames(1);
    // Neither time nor movement outside the zone counts. Two frames there would exceed the tap
    // threshold and 1000 px would make a swipe, yet the release is an ordinary tap.
    EXPECT_EQ(takeEvents(), (Events{"down", "upNoDrag", "tap", "up"}));

    // Inverted: only presses outside the rectangle count.
    settings.touchZoneInverse = true;
    EXPECT_TRUE(manager().IsTouchInRectZone({500, 500}));
    EXPECT_FALSE(manager().IsTouchInRectZone({500, 1500}));
    // With the rectangle switched off the inversion no longer matters either: the point refused
    // one line above is now accepted.
    settings.useRectZone = false;
    EXPECT_TRUE(manager().IsTouchInRectZone({500, 1500}));
}

// Touches are handled in list order, and a press outside the zone stops the loop instead of being
// skipped. Finger 1 loses its press frame that way, even though it lies inside the zone.
TEST_F(TouchManagerTest, APressOutsideTheZoneEndsTheFrameForLaterTouches) {
    settings.MaxSimultaneousTouch = 2;
    settings.touchRectArea = {0, 0.5f, 1, 0.5f};
    record();
    fingers().press(0, {500, 500}); // outside, first in the list
    fingers().press(1, {500, 1500});
    frames(1);
    EXPECT_EQ(count("down"), 0);
    fingers().release(0);
    frames(2);
    // Finger 1's press was never seen, so it has no record and raises nothing.
    EXPECT_EQ(count("held"), 0);
    EXPECT_EQ(manager().currentFinger[1], nullptr);
}

// The default of one slot limits both how many touches are looked at and which finger ids can have
// a record, because slots are indexed by id.
TEST_F(TouchManagerTest, OnlyTheFirstTouchesWithASlotAreProcessed) {
    record();
    fingers().press(0, {100, 100});
    fingers().press(1, {200, 200});
    frames(2);
    EXPECT_EQ(takeEvents(), (Events{"down", "held"}));
    // Finger 0 lifts; finger 1 is first in the list now, but id 1 has no slot.
    fingers().release(0);
    frames(2);
    EXPECT_EQ(takeEvents(), (Events{"upNoDrag", "tap", "up"}));
}

// Cancelling raises no event and leaves the slot filled, so a non-null currentFinger entry does
// not prove that the finger is still down.
TEST_F(TouchManagerTest, ACancelledTouchKeepsItsRecordUntilTheNextPress) {
    record();
    fingers().press(0, {100, 100});
    frames(1);
    FingerTouch* first = manager().currentFinger[0];
    takeEvents();
    fingers().cancel(0);
    frames(2);
    EXPECT_EQ(takeEvents(), (Events{}));
    EXPECT_EQ(manager().currentFinger[0], first);
    EXPECT_EQ(first->start, Vector2(100, 100));

    fingers().press(0, {300, 300});
    frames(1);
    EXPECT_EQ(takeEvents(), (Events{"down"}));
    EXPECT_EQ(manager().currentFinger[0]->start, Vector2(300, 300));
}

// useTwoFingerTouch stays off, so this shows only the pause: while two touches exist, finger 0
// gets no held events and finger 1 no "down".
TEST_F(TouchManagerTest, TwoFingerModeHoldsTheFirstFingersEvents) {
    settings.overrideDoubleTouchMode = false;
    settings.MaxSimultaneousTouch = 2;
    record();
    fingers().press(0, {100, 100});
    frames(2);
    EXPECT_EQ(takeEvents(), (Events{"down", "held"}));

    fingers().press(1, {300, 300});
    frames(3);
    EXPECT_EQ(manager().CurrentTouchState(), TouchState::DOUBLE);
    EXPECT_TRUE(takeEvents().empty());

    fingers().release(1);
    frames(1); // finger 1 reads Ended: two touches still, two-finger mode
    EXPECT_TRUE(takeEvents().empty());
    frames(1); // one touch left: the mode ends
    EXPECT_EQ(manager().CurrentTouchState(), TouchState::NONE);
    frames(1);
    EXPECT_EQ(takeEvents(), (Events{"held"}));
    fingers().release(0);
    frames(1);
    // No tap: finger 0 already has two recorded held frames, 0.2 s, which is over the 0.1 s
    // threshold.
    EXPECT_EQ(takeEvents(), (Events{"upNoDrag", "up"}));
}

// MaxSimultaneousTouch is left at 1, so two-finger gestures do not depend on the number of finger
// slots.
TEST_F(TouchManagerTest, TwoFingersPinchAndTurn) {
    settings.overrideDoubleTouchMode = false;
    settings.useTwoFingerTouch = true;
    record();
    fingers().press(0, {400, 1000});
    fingers().press(1, {600, 1000});
    frames(2);
    EXPECT_TRUE(pinches.empty());
    EXPECT_TRUE(turns.empty());

    // Spread apart along the line: a pinch, no turn.
    fingers().move(0, {350, 1000});
    fingers().move(1, {650, 1000});
    frames(1);
    ASSERT_EQ(pinches.size(), 1u);
    // The distance grows from 200 to 300, so the pinch delta is the change in pixels, +100, with
    // the line between the fingers keeping its direction.
    EXPECT_FLOAT_EQ(pinches[0], 100.0f);
    EXPECT_TRUE(turns.empty());

    // Finger 1 swings a quarter turn round finger 0 at the same distance: a turn, no pinch.
    fingers().move(1, {350, 1300});
    frames(1);
    EXPECT_EQ(pinches.size(), 1u);
    ASSERT_EQ(turns.size(), 1u);
    // The line swings from pointing right to pointing up, which is +90 degrees, and the reported
    // value is that angle times pinchTurnRatio.
    EXPECT_NEAR(turns[0], 90.0f * CorvaneTools::TouchInput::PinchDetector::pinchTurnRatio, 1e-3f);

    // Closing: negative.
    fingers().move(1, {350, 1200});
    frames(1);
    ASSERT_EQ(pinches.size(), 2u);
    EXPECT_FLOAT_EQ(pinches[1], -100.0f);
    // Both fingers went down in the same frame, so two-finger mode held from the start and no
    // single press was reported.
    EXPECT_EQ(count("down"), 0);
}

// The default sensitivity of 0.5 gives limits of 500 and 1000 px per second. Speed is taken from
// one frame's movement, so 51 px in 0.1 s is 510 and passes, while 49 px is 490 and does not. The
// horizontal axis is checked first, which is why (60, 300) counts as Right.
TEST_F(TouchManagerTest, MoveTypesFireOncePerPress) {
    struct Case {
        Vector2 move;
        MoveType expected;
    };
    // Half a screen per second: 50 px across or 100 px up or down in a 0.1 s frame.
    const Case cases[] = {
        {{51, 0}, MoveType::Right},  {{-51, 0}, MoveType::Left},   {{0, 101}, MoveType::Up},
        {{0, -101}, MoveType::Down}, {{60, 300}, MoveType::Right}, // across wins
        {{49, 99}, MoveType::Left}, // too slow; the quick way back counts
    };
    record();
    // Besides setting useMoveType, this computes the limits from the sensitivity; setting the
    // field alone leaves them at zero.
    manager().ActivateMoveTypes();
    EXPECT_TRUE(settings.useMoveType);
    EXPECT_EQ(manager().MoveTypeTresholds(), Vector2(500, 1000));
    for (const Case& c : cases) {
        fingers().press(0, {500, 1000});
        frames(1);
        fingers().move(0, Vector2(500, 1000) + c.move);
        frames(1);
        // Jumps back by four times the first move. In the last case that is 49 to -147, or 196 px
        // to the left, the first movement fast enough. In the others it must stay silent, as the
        // press already had its move type.
        fingers().move(0, Vector2(500, 1000) - c.move * 3); // fast, the other way
        frames(1);
        fingers().release(0);
        frames(1);
        const std::vector<std::string> seen = takeEvents();
        int moves = 0;
        for (const std::string& e : seen) {
            // Matches names that begin with "move", whatever number follows.
            if (e.rfind("move", 0) == 0) {
                ++moves;
                EXPECT_EQ(e, "move" + std::to_string(static_cast<int>(c.expected)))
                    << c.move.x << "," << c.move.y;
            }
        }
        EXPECT_EQ(moves, 1) << c.move.x << "," << c.move.y;
    }
    manager().DeactivateMoveTypes();
    EXPECT_FALSE(settings.useMoveType);
}

// Switching useMoveType on directly skips the threshold setup, so the limits stay at (0, 0). Even
// 1 px to the left then exceeds them, but a resting finger does not.
TEST_F(TouchManagerTest, UnsetThresholdsCountAnyMovement) {
    settings.useMoveType = true;
    record();
    EXPECT_EQ(manager().MoveTypeTresholds(), Vector2(0, 0));
    fingers().press(0, {500, 1000});
    frames(2); // resting: no movement, no move type
    EXPECT_EQ(count("move4"), 0);
    fingers().move(0, {499, 1000});
    frames(1);
    EXPECT_EQ(count("move4"), 1);
    EXPECT_EQ(manager().LastMoveType(), MoveType::Left);

    manager().SetSensitivity(2.0f); // clamped to 1: thresholds 0
    EXPECT_EQ(manager().MoveTypeTresholds(), Vector2(0, 0));
    // Clamped to 0. The limit is the screen size times one minus the sensitivity, so 0 demands a
    // full screen per second and 1 demands nothing beyond some movement.
    manager().SetSensitivity(-1.0f);
    EXPECT_EQ(manager().MoveTypeTresholds(), Vector2(kWidth, kHeight));
}

} // namespace
} // namespace touchtest
