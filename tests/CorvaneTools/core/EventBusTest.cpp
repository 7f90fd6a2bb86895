/*
 * Drives the event bus through three small event classes and checks instance identity, listener
 * order, removal and changes made while an event is running. A hub returns one action object per
 * event class, listeners are added to that object, and Invoke() calls them in order with the
 * payload. Most listeners append to a shared list of strings, which the fixture empties before
 * each test. Tests use a hub of their own so that listeners do not stay behind in the global bus.
 */
#include "CorvaneTools/core/DesignPatterns/EventBus.h"

#include "CorvaneTools/core/DesignPatterns/EventBusAction.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace CorvaneTools::Core::DesignPatterns {
// Reaches the hub's private registration, which Get() alone never repeats.
struct EventBusHubTestAccess {
    // Calls the binding step directly, so a test can bind the same class a second time. The access
    // depends on this struct's name and namespace, so moving or renaming it breaks the build.
    template <class E>
    static BaseEventBusAction& bind(EventBus::EventBusHub& hub) {
        return hub.Bind<E>();
    }
};
} // namespace CorvaneTools::Core::DesignPatterns

namespace eventbus_test {

using namespace CorvaneTools::Core::DesignPatterns;
using CorvaneTools::Core::Delegate;

// The class itself selects the instance, so events with the same payload type would still be
// separate. These three cover no payload, a number and a string.
class Started : public EventBusAction<> {};
class Scored : public EventBusAction<int> {};
class Named : public EventBusAction<std::string> {};

// Global because the free functions below cannot capture anything.
std::vector<std::string> calls;
// A plain function can be named again when removing it, which a lambda written in place cannot.
void recordA() {
    calls.push_back("A");
}
void recordB() {
    calls.push_back("B");
}

// Target for bound methods. Two counters with the same method let a test check that the object is
// part of a handler's identity.
struct Counter {
    void onScored(int points) { total += points; }
    int total = 0;
};

class EventBusTest : public ::testing::Test {
protected:
    // The list outlives each test, so it has to be emptied before the next one starts.
    EventBusTest() { calls.clear(); }
    // Rebuilt for every test, so no listener from an earlier test is still attached.
    EventBus::EventBusHub hub;
};

TEST_F(EventBusTest, EachClassHasOneInstance) {
    Started& first = hub.Get<Started>();
    EXPECT_EQ(&hub.Get<Started>(), &first);
    // Pointers to unrelated event classes cannot be compared directly, so both are converted to
    // the common base.
    EXPECT_NE(static_cast<BaseEventBusAction*>(&hub.Get<Scored>()),
              static_cast<BaseEventBusAction*>(&first));
    EXPECT_EQ(&EventBus::Get<Started>(), &EventBus::Get<Started>());
    EXPECT_NE(&EventBus::Get<Started>(), &first) << "a separate hub has its own instances";
}

TEST_F(EventBusTest, ListenersRunInTheOrderAdded) {
    Started& started = hub.Get<Started>();
    started.Invoke(); // nothing listens yet
    // B is added before A so that the expected order cannot come from sorting.
    started.AddListener(recordB);
    started.AddListener(recordA);
    started.AddListener([] { calls.push_back("lambda"); });
    started.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A", "lambda"}));
}

TEST_F(EventBusTest, SameHandlerTwiceRunsTwiceAndRemovingOnceLeavesOne) {
    Started& started = hub.Get<Started>();
    started.AddListener(recordA);
    started.AddListener(recordA);
    started.Invoke();
    EXPECT_EQ(calls.size(), 2u);

    calls.clear();
    started.RemoveListener(recordA);
    started.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventBusTest, RemoveListenerTakesTheLastOccurrence) {
    Started& started = hub.Get<Started>();
    started.AddListener(recordA);
    started.AddListener(recordB);
    started.AddListener(recordA);
    // The list is A, B, A at this point. Removing the last A leaves A, B, whereas removing the
    // first would leave B, A.
    started.RemoveListener(recordA);
    started.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

    calls.clear();
    started.RemoveListener([] {}); // never added: nothing changes
    started.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));

    calls.clear();
    started.RemoveAllListener();
    started.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBusTest, HandlerIdentity) {
    Scored& scored = hub.Get<Scored>();
    Counter first;
    Counter second;
    scored.AddListener({&first, &Counter::onScored});
    scored.AddListener({&second, &Counter::onScored});
    // Kept in a variable because the same delegate has to be passed again to remove it.
    const Delegate<int> stored = [&](int points) {
        first.total += 100 * points;
    };
    scored.AddListener(stored);
    // With 2 points the bound method adds 2 and the lambda 200, giving 202 for first, while second
    // receives only its own 2.
    scored.Invoke(2);
    EXPECT_EQ(first.total, 202);
    EXPECT_EQ(second.total, 2);

    scored.RemoveListener({&second, &Counter::onScored});
    scored.RemoveListener(stored);
    scored.Invoke(1);
    EXPECT_EQ(first.total, 203) << "the bound method on `first` and nothing else is left";
    EXPECT_EQ(second.total, 2);

    // Nothing matches this new lambda, so the bound method stays and adds 1, taking the total from
    // 203 to 204.
    scored.RemoveListener([&](int points) { first.total += 100 * points; });
    scored.Invoke(1);
    EXPECT_EQ(first.total, 204) << "a lambda written again is a different handler";
}

TEST_F(EventBusTest, PayloadReachesEveryListener) {
    Named& named = hub.Get<Named>();
    // One listener takes the string by value and the next by reference; both must receive the full
    // payload.
    named.AddListener([](std::string name) { calls.push_back("1:" + name); });
    named.AddListener([](const std::string& name) { calls.push_back("2:" + name); });
    named.Invoke("gold");
    EXPECT_EQ(calls, (std::vector<std::string>{"1:gold", "2:gold"}));
}

TEST_F(EventBusTest, AThrowingListenerStopsTheRest) {
    Started& started = hub.Get<Started>();
    started.AddListener(recordA);
    started.AddListener([] { throw std::runtime_error("boom"); });
    started.AddListener(recordB);
    // The exception leaves Invoke() unchanged, and recordB, which comes after the throwing
    // listener, is not reached.
    EXPECT_THROW(started.Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(EventBusTest, ChangesDuringAnInvocationApplyToTheNextOne) {
    Started& started = hub.Get<Started>();
    // Edits the listener list from inside a running invocation. The current round still calls the
    // listeners present when it started, so B runs although it has just been removed.
    started.AddListener([&] {
        calls.push_back("first");
        started.RemoveListener(recordB);
        started.AddListener(recordA);
    });
    started.AddListener(recordB);
    started.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "B"}));
    calls.clear();
    // The list is now this lambda and one A. The lambda adds another A during this round, but that
    // one has to wait for a following Invoke().
    started.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "A"}));
}

TEST_F(EventBusTest, BindingAClassTwiceKeepsTheFirstInstance) {
    Scored& scored = hub.Get<Scored>();
    // Starts after the first binding, so only the repeated one can contribute a message.
    engine::log::ScopedLogCapture log;
    // The repeated binding hands back the existing object, so listeners already attached to it are
    // not lost, and it logs one error naming the class.
    BaseEventBusAction& again = EventBusHubTestAccess::bind<Scored>(hub);
    EXPECT_EQ(&again, static_cast<BaseEventBusAction*>(&scored));
    EXPECT_EQ(log.messages(engine::log::Severity::Error),
              (std::vector<std::string>{
                  "EventBusAction already registered for type eventbus_test.Scored"}));
}

} // namespace eventbus_test
