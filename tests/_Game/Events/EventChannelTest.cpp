/*
 * Checks how event channels deliver a raise: in which order listeners are called, what happens
 * when subscriptions change during the walk, and which payload reaches a bound call. The raise
 * tests share one float channel and one string; each lettered listener appends its letter when
 * called, so the string after a raise is the delivery order. Parameterized cases supply steps and
 * expected strings as data. The payload tests bind listener responses to a probe component by
 * method name and compare the calls it recorded.
 */
#include "ChannelFixture.h"
#include "_Game/Scripts/Events/BoolEventListener.h"
#include "_Game/Scripts/Events/BoolEventSO.h"
#include "_Game/Scripts/Events/CheckPointListener.h"
#include "_Game/Scripts/Events/CheckpointEventSO.h"
#include "_Game/Scripts/Events/FloatEventListener.h"
#include "_Game/Scripts/Events/FloatEventSO.h"
#include "_Game/Scripts/Events/IntEventListener.h"
#include "_Game/Scripts/Events/IntEventSO.h"
#include "_Game/Scripts/Events/LadderEventListener.h"
#include "_Game/Scripts/Events/LadderEventSO.h"
#include "_Game/Scripts/Events/VoidEventListener.h"
#include "_Game/Scripts/Events/VoidEventSO.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using engine::core::SceneObject;

namespace {

// Listeners named by one letter that write their letter into `heard` when the channel is
// raised.
class ChannelRaiseTest : public ChannelFixture {
protected:
    // Returns the listener for a letter, creating and subscribing it on first use. Asking for a
    // new letter therefore changes the channel, which the EnableNewListener case relies on.
    FloatEventListener& listener(char name) {
        auto found = listeners_.find(name);
        if (found != listeners_.end()) {
            return *found->second;
        }
        FloatEventListener& made =
            makeListener<FloatEventListener>(&channel_, std::string(1, name));
        // The letter is written before the hook runs, so whatever the hook appends or changes
        // comes after this listener has been recorded.
        made.Response.addListener([this, name](float) {
            heard_ += name;
            if (onHeard_) {
                onHeard_(name);
            }
        });
        listeners_[name] = &made;
        return made;
    }

    std::string raise() {
        // Cleared first so that each result holds the letters of one raise only; a nested raise
        // must not go through this helper, or it would wipe what the outer one has written.
        heard_.clear();
        channel_.Raise(1.0f);
        return heard_;
    }

    FloatEventSO& channel_ = makeChannel<FloatEventSO>();
    // Non-owning, and entries stay after a listener is destroyed, so a letter must not be asked
    // for again once its object is gone.
    std::map<char, FloatEventListener*> listeners_;
    std::string heard_;
    // Empty unless a test sets it; receives the letter that was just heard.
    std::function<void(char)> onHeard_;
};

struct OrderCase {
    const char* name;
    const char* steps; // "+A" enables (or creates) listener A, "-A" disables it
    const char* heard;
};

class ChannelOrderTest : public ChannelRaiseTest,
                         public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ChannelOrderTest, ListenersHearARaiseInReverseOrderOfEnabling) {
    std::istringstream steps(GetParam().steps);
    std::string step;
    while (steps >> step) {
        // A new listener starts enabled, so for an unknown letter the setEnabled(true) that
        // follows changes nothing and adds no second subscription.
        FloatEventListener& target = listener(step[1]);
        target.setEnabled(step[0] == '+');
    }
    EXPECT_EQ(raise(), GetParam().heard);
    EXPECT_EQ(raise(), GetParam().heard) << "a raise changes no subscription";
}

// In ReEnabledGoesFirst the list A, B, C shrinks to B, C when A is disabled and becomes B, C, A
// when it returns; read from the back that gives "ACB".
INSTANTIATE_TEST_SUITE_P(Cases, ChannelOrderTest,
                         ::testing::Values(OrderCase{"ThreeListeners", "+A +B +C", "CBA"},
                                           OrderCase{"OneDisabled", "+A +B +C -B", "CA"},
                                           OrderCase{"ReEnabledGoesFirst", "+A +B +C -A +A", "ACB"},
                                           OrderCase{"AllDisabled", "+A +B -A -B", ""}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What one listener does the first time it hears the raise.
enum class Action { DisableObjects, DisableListeners, EnableNewListener };

// The listener named by actor applies action to each letter in targets. firstRaise is heard while
// the change happens, secondRaise once the list has settled.
struct WalkCase {
    const char* name;
    char actor;
    Action action;
    const char* targets;
    const char* firstRaise;
    const char* secondRaise;
};

class ChannelWalkTest : public ChannelRaiseTest, public ::testing::WithParamInterface<WalkCase> {};

// The walk visits indices from the last to the first and calls whatever listener sits at each
// index when it gets there; the count is taken once, before the walk.
TEST_P(ChannelWalkTest, ListenersChangingSubscriptionsDuringARaise) {
    const WalkCase& walk = GetParam();
    // Creation order puts A at index 0 and D at index 3, so an undisturbed raise reads "DCBA".
    for (char name : std::string("ABCD")) {
        listener(name);
    }
    // Limits the action to one time even when the actor is reached twice in a raise, and keeps the
    // second raise free of further changes. The hook captures this by reference, so it is valid
    // only while the test body runs.
    bool acted = false;
    onHeard_ = [&](char name) {
        if (name != walk.actor || acted) {
            return;
        }
        acted = true;
        for (char target : std::string(walk.targets)) {
            switch (walk.action) {
            case Action::DisableObjects:
                // Deactivating the whole object must take its listener off the channel just as
                // disabling the component does.
                listener(target).sceneObject().setActive(false);
                break;
            case Action::DisableListeners:
                listener(target).setEnabled(false);
                break;
            case Action::EnableNewListener:
                // Asking for an unused letter creates it at the end of the list, above the index
                // being visited, so the downward walk does not meet it until the next raise.
                listener(target);
                break;
            }
        }
    };
    EXPECT_EQ(raise(), walk.firstRaise);
    EXPECT_EQ(raise(), walk.secondRaise);
}

// Removing an entry at or above the current index leaves the lower ones in place, so the first
// four cases still read "DCBA". Removing one below shifts listeners down into indices still to be
// visited, and those are heard again. When D removes A and B, the list is C, D: index 1 gives D,
// index 0 gives C, hence "DDC".
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelWalkTest,
    ::testing::Values(
        WalkCase{"MiddleDisablesItsObject", 'C', Action::DisableObjects, "C", "DCBA", "DBA"},
        WalkCase{"FirstHeardDisablesItself", 'D', Action::DisableListeners, "D", "DCBA", "CBA"},
        WalkCase{"LastHeardDisablesItself", 'A', Action::DisableObjects, "A", "DCBA", "DCB"},
        WalkCase{"DisablingOneAlreadyHeard", 'C', Action::DisableListeners, "D", "DCBA", "CBA"},
        // B leaves index 1, C slides down into it and is reached a second time.
        WalkCase{"DisablingOneStillToCome", 'C', Action::DisableListeners, "B", "DCCA", "DCA"},
        // The list shrinks to C, D: index 2 is gone, index 1 is D again.
        WalkCase{"DisablingTwoStillToCome", 'D', Action::DisableObjects, "AB", "DDC", "DC"},
        WalkCase{"NewListenerWaitsForTheNextRaise", 'B', Action::EnableNewListener, "E", "DCBA",
                 "EDCBA"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Q subscribed last and is heard first. Its hook raises the inner channel, X is written before
// that call returns, then "!", and the outer walk goes on to P. If the inner raise were queued,
// "!" would come before X.
TEST_F(ChannelRaiseTest, RaiseReturnsOnlyAfterNestedRaisesHaveRun) {
    auto& inner = makeChannel<VoidEventSO>("Inner");
    auto& innerListener = makeListener<VoidEventListener>(&inner, "X");
    innerListener.Response.addListener([this](engine::object::Object*) { heard_ += 'X'; });
    listener('P');
    listener('Q');
    onHeard_ = [&](char name) {
        if (name == 'Q') {
            inner.Raise();
            heard_ += '!';
        }
    };
    EXPECT_EQ(raise(), "QX!P");
}

TEST_F(ChannelRaiseTest, RegisteringTwiceMeansHearingTwice) {
    listener('A');
    // The listener is already subscribed from its creation, so this adds a second entry. Each
    // unregister then takes away one entry, and the last of the three calls finds none and must do
    // nothing.
    channel_.RegisterListener(&listener('A'));
    EXPECT_EQ(raise(), "AA");
    channel_.UnregisterListener(&listener('A'));
    EXPECT_EQ(raise(), "A");
    channel_.UnregisterListener(&listener('A'));
    channel_.UnregisterListener(&listener('A'));
    EXPECT_EQ(raise(), "");
}

TEST_F(ChannelRaiseTest, DestroyedListenersLeaveTheChannel) {
    listener('A');
    listener('B');
    world().destroy(listener('A').sceneObject());
    EXPECT_EQ(raise(), "BA") << "destruction completes at the end of the frame";
    frames(1);
    // The size check shows that the entry itself is gone, not merely skipped during a raise.
    EXPECT_EQ(channel_.listeners.size(), 1u);
    EXPECT_EQ(raise(), "B");
}

// Every channel type hands its payload to calls bound to take it; no-argument calls ignore it.
class ChannelPayloadTest : public ChannelFixture {};

TEST_F(ChannelPayloadTest, EachChannelPassesItsPayloadToDynamicCalls) {
    ChannelProbe& probe = makeProbe();
    // Calls are bound by this id and a method name, not by a C++ function pointer.
    const auto target = probe.id();

    auto& voidChannel = makeChannel<VoidEventSO>();
    makeListener<VoidEventListener>(&voidChannel, "void")
        .Response.addPersistentCall(target, "OnRelease");
    // A void raise still has an object payload, which arrives as null. This listener subscribed
    // after the first one and so runs before it, which is why "OnPayload(null)" leads the expected
    // list.
    makeListener<VoidEventListener>(&voidChannel, "void2")
        .Response.addDynamicCall(target, "OnPayload");
    auto& boolChannel = makeChannel<BoolEventSO>();
    makeListener<BoolEventListener>(&boolChannel, "bool")
        .Response.addDynamicCall(target, "OnReset");
    auto& intChannel = makeChannel<IntEventSO>();
    makeListener<IntEventListener>(&intChannel, "int").Response.addDynamicCall(target, "OnCount");
    auto& floatChannel = makeChannel<FloatEventSO>();
    makeListener<FloatEventListener>(&floatChannel, "float")
        .Response.addDynamicCall(target, "OnHold");
    auto& checkpointChannel = makeChannel<CheckpointEventSO>();
    makeListener<CheckPointListener>(&checkpointChannel, "checkpoint")
        .Response.addDynamicCall(target, "OnCheckPoint");
    auto& ladderChannel = makeChannel<LadderEventSO>();
    makeListener<LadderEventListener>(&ladderChannel, "ladder")
        .Response.addDynamicCall(target, "OnStep");

    // The probe records object names, so these two names reappear in the expected strings.
    auto& gate = world().createSceneObject("Gate 3").addComponent<CheckPoint>();
    auto& step = world().createSceneObject("Step 7").addComponent<LadderStep>();

    voidChannel.Raise();
    boolChannel.Raise(true);
    intChannel.Raise(-4);
    floatChannel.Raise(0.75f);
    checkpointChannel.Raise(&gate);
    ladderChannel.Raise(&step);
    // A null payload is delivered like any other; the bound method has to cope with it.
    ladderChannel.Raise(nullptr);

    EXPECT_EQ(probe.calls,
              (std::vector<std::string>{"OnPayload(null)", "OnRelease()", "OnReset(true)",
                                        "OnCount(-4)", "OnHold(0.750000)", "OnCheckPoint(Gate 3)",
                                        "OnStep(Step 7)", "OnStep(null)"}));
}

TEST_F(ChannelPayloadTest, ResponseCallsRunInListedOrder) {
    ChannelProbe& probe = makeProbe();
    auto& channel = makeChannel<FloatEventSO>();
    auto& listener = makeListener<FloatEventListener>(&channel, "listener");
    // Calls within one response run in the order they were added, the opposite of the order in
    // which a channel visits its listeners.
    listener.Response.addPersistentCall(probe.id(), "OnRelease");
    listener.Response.addDynamicCall(probe.id(), "OnHold");
    // This call carries its own stored argument, so it records 0.5 whatever is raised, while the
    // dynamic call before it receives the raised 2.0.
    listener.Response.addPersistentCall(probe.id(), "OnHold", engine::reflect::Value(0.5f));
    channel.Raise(2.0f);
    EXPECT_EQ(probe.calls,
              (std::vector<std::string>{"OnRelease()", "OnHold(2.000000)", "OnHold(0.500000)"}));
}

TEST_F(ChannelPayloadTest, AListenerWithoutAChannelIsReportedAndHarmless) {
    // Must exist before the listener is made, because the error is logged during its creation.
    engine::log::ScopedLogCapture capture;
    // The channel type is spelled out because it cannot be deduced from nullptr.
    auto& lonely = makeListener<IntEventListener, IntEventSO>(nullptr, "Lonely");
    EXPECT_TRUE(capture.contains(engine::log::Severity::Error, "Lonely"));
    lonely.sceneObject().setActive(false);
    world().destroy(lonely.sceneObject());
    frames(1);
    // The count is still one, so deactivating and destroying a listener without a channel report
    // nothing more.
    EXPECT_EQ(capture.count(engine::log::Severity::Error), 1u);
}

TEST_F(ChannelPayloadTest, RaisingWithoutListenersDoesNothing) {
    auto& channel = makeChannel<VoidEventSO>();
    channel.Raise();
    EXPECT_TRUE(channel.listeners.empty());
}

} // namespace
