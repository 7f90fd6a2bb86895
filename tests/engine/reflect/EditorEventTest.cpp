/*
 * Tests EditorEvent from binding to invocation. Calls are bound to reflected methods either from
 * JSON, through the Button fields, or from code; invoke() then runs these persistent calls first
 * and the listeners after them. Receivers and listeners append to one shared list, so a test
 * compares a single sequence to check targets, arguments and order together. Exceptions thrown
 * during invoke() go to an error handler that the fixture installs, whereas bad bindings throw at
 * the moment of binding.
 */
#include "engine/reflect/EditorEvent.h"

#include "engine/object/ObjectTable.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/SerializationError.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::reflect;
using nlohmann::json;

namespace {

// Global because the receiver methods and captureless lambdas write to it. The fixture clears it
// before each test.
std::vector<std::string> calls; // what the receivers saw, in order

struct Receiver : object::Object {
    // Parameter names given here appear in the error texts, as in "SetActive(bool active)". The
    // trailing {1.0f} on Scale is a default for its last parameter, offset, which lets Scale be
    // bound with a single argument; Pair has no default and so cannot be.
    CLIMB_REFLECTED(Receiver) {
        type.name("ReflectTest.Events.Receiver")
            .method("Ping", &Receiver::ping)
            .method("SetActive", &Receiver::setActive, {"active"})
            .method("SetSpeed", &Receiver::setSpeed, {"speed"})
            .method("SetCount", &Receiver::setCount, {"count"})
            .method("SetLabel", &Receiver::setLabel, {"label"})
            .method("Take", &Receiver::take, {"other"})
            .method("Scale", &Receiver::scale, {"factor", "offset"}, {1.0f})
            .method("Pair", &Receiver::pair, {"a", "b"})
            .method("Fail", &Receiver::fail);
    }
    // The object's name is put in front so that calls on different receivers can be told apart, as
    // in "first.Ping".
    void record(const std::string& what) { calls.push_back(name() + "." + what); }
    void ping() { record("Ping"); }
    void setActive(bool active) { record(fmt::format("SetActive({})", active)); }
    void setSpeed(float speed) { record(fmt::format("SetSpeed({})", speed)); }
    void setCount(int count) { record(fmt::format("SetCount({})", count)); }
    void setLabel(const std::string& label) { record("SetLabel(" + label + ")"); }
    // A null pointer is a legal argument here and is recorded as "none".
    void take(Receiver* other) { record("Take(" + (other ? other->name() : "none") + ")"); }
    void scale(float factor, float offset) { record(fmt::format("Scale({}, {})", factor, offset)); }
    void pair(int a, int b) { record(fmt::format("Pair({}, {})", a, b)); }
    void fail() { throw std::runtime_error("receiver failed"); }
};

// Carries one event for each argument type under test. The events are reflected fields, which is
// what lets JSON loading, toJson() and copyFields() reach their bound calls.
struct Button : object::Object {
    CLIMB_REFLECTED(Button) {
        type.name("ReflectTest.Events.Button")
            .field("onClick", &Button::onClick)
            .field("onToggle", &Button::onToggle)
            .field("onCount", &Button::onCount)
            .field("onValue", &Button::onValue)
            .field("onText", &Button::onText)
            .field("onPick", &Button::onPick);
    }
    EditorEvent<> onClick;
    EditorEvent<bool> onToggle;
    EditorEvent<int> onCount;
    EditorEvent<float> onValue;
    EditorEvent<std::string> onText;
    EditorEvent<Receiver*> onPick;
};

class Events : public ::testing::Test {
protected:
    Events() {
        registerTypes<Receiver, Button>();
        // The table is a member of the fixture, so each test works with its own objects. It owns
        // what it adopts; button, first and second are plain pointers into it.
        object::ObjectTable::setCurrent(&table);
        calls.clear();
        button = table.adopt(std::make_unique<Button>());
        first = table.adopt(std::make_unique<Receiver>());
        first->setName("first");
        second = table.adopt(std::make_unique<Receiver>());
        second->setName("second");
        // The handler captures this and outlives the constructor, so the destructor has to remove
        // it. Otherwise a later error would write to a destroyed fixture.
        EditorEventBase::setErrorHandler(
            [this](const std::string& message) { errors.push_back(message); });
    }
    ~Events() override { EditorEventBase::setErrorHandler(nullptr); }

    // JSON form of a reference to an object in the table: its packed id under "live".
    json ref(const object::Object* object) { return json{{"live", object->id().packed()}}; }
    // Builds a call without "argument" or "dynamic". That is enough for a method with no
    // parameters; for others the test adds one of the two keys.
    json call(const object::Object* target, const char* method) {
        return json{{"target", ref(target)}, {"method", method}};
    }
    // A "calls" list given for an event replaces the calls it had, so tests can load the same
    // event repeatedly.
    void load(const json& fields) { overwriteFromJson(*button, fields); }

    object::ObjectTable table;
    Button* button;
    Receiver* first;
    Receiver* second;
    std::vector<std::string> errors;
};

TEST_F(Events, BindsCallsFromJsonAndRunsThemInOrderBeforeListeners) {
    json active = call(second, "SetActive");
    active["argument"] = false;
    json scale = call(first, "Scale");
    // An integer is accepted for the float factor, and offset falls back to its default, which
    // gives "first.Scale(2, 1)".
    scale["argument"] = 2;
    load({{"onClick", {{"calls", {call(first, "Ping"), active, scale}}}}});
    button->onClick.addListener([] { calls.push_back("listener"); });
    button->onClick.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Ping", "second.SetActive(false)",
                                               "first.Scale(2, 1)", "listener"}));
    EXPECT_TRUE(errors.empty());
}

// One binding with "dynamic": true. The target is the receiver named first; the one handed to
// invoke is second, used only as an argument for onPick.
struct DynamicCase {
    const char* event;
    const char* method;
    std::function<void(Button&, Receiver&)> invoke;
    const char* expected;
};

TEST_F(Events, DynamicCallsReceiveTheEventArguments) {
    // Arguments need not match exactly. An int event can feed a float parameter, so 3 arrives as
    // SetSpeed(3), and a float event can feed Scale because offset has a default. The opposite
    // direction, float to int, is refused in the next test.
    const DynamicCase cases[] = {
        {"onToggle", "SetActive", [](Button& b, Receiver&) { b.onToggle.invoke(true); },
         "first.SetActive(true)"},
        {"onCount", "SetCount", [](Button& b, Receiver&) { b.onCount.invoke(7); },
         "first.SetCount(7)"},
        {"onCount", "SetSpeed", [](Button& b, Receiver&) { b.onCount.invoke(3); },
         "first.SetSpeed(3)"},
        {"onValue", "SetSpeed", [](Button& b, Receiver&) { b.onValue.invoke(0.5f); },
         "first.SetSpeed(0.5)"},
        {"onValue", "Scale", [](Button& b, Receiver&) { b.onValue.invoke(4.0f); },
         "first.Scale(4, 1)"},
        {"onText", "SetLabel", [](Button& b, Receiver&) { b.onText.invoke("hi"); },
         "first.SetLabel(hi)"},
        {"onPick", "Take", [](Button& b, Receiver& r) { b.onPick.invoke(&r); },
         "first.Take(second)"},
        {"onPick", "Take", [](Button& b, Receiver&) { b.onPick.invoke(nullptr); },
         "first.Take(none)"},
    };
    for (const DynamicCase& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " -> " + c.method);
        calls.clear();
        json entry = call(first, c.method);
        // Asks for the value passed to invoke() instead of one stored with the binding.
        entry["dynamic"] = true;
        load({{c.event, {{"calls", {entry}}}}});
        c.invoke(*button, *second);
        EXPECT_EQ(calls, std::vector<std::string>{c.expected});
    }
    EXPECT_TRUE(errors.empty());
}

// The message is compared as a whole, path included, so rewording an error means changing the
// case.
struct BindErrorCase {
    const char* event;
    json entry;
    const char* message;
};

TEST_F(Events, RefusesBadBindingsWithPathAndReason) {
    const json target = ref(first);
    // The path ends at the key to blame when there is one, such as ".method" for an unknown
    // operation. It ends at "calls[0]" when the entry as a whole does not fit: a key is absent,
    // the method needs an argument it was not given, or its parameters cannot take the event's.
    const BindErrorCase cases[] = {
        {"onClick",
         {{"target", target}, {"method", "Jump"}},
         "$.onClick.calls[0].method: ReflectTest.Events.Receiver has no operation 'Jump'"},
        {"onClick",
         {{"target", target}, {"method", "SetActive"}, {"argument", "yes"}},
         "$.onClick.calls[0].argument: expected a bool, got string"},
        {"onClick",
         {{"target", target}, {"method", "SetActive"}},
         "$.onClick.calls[0]: ReflectTest.Events.Receiver.SetActive(bool active) needs an "
         "argument: give \"argument\" or \"dynamic\": true"},
        {"onClick",
         {{"target", target}, {"method", "Ping"}, {"argument", 1}},
         "$.onClick.calls[0].argument: ReflectTest.Events.Receiver.Ping() takes no argument"},
        {"onClick",
         {{"target", target}, {"method", "Pair"}, {"argument", 1}},
         "$.onClick.calls[0]: ReflectTest.Events.Receiver.Pair(int a, int b) does not take "
         "exactly one argument"},
        {"onText",
         {{"target", target}, {"method", "SetSpeed"}, {"dynamic", true}},
         "$.onText.calls[0]: ReflectTest.Events.Receiver.SetSpeed(float speed) cannot take the "
         "event's arguments (string)"},
        {"onValue",
         {{"target", target}, {"method", "SetCount"}, {"dynamic", true}},
         "$.onValue.calls[0]: ReflectTest.Events.Receiver.SetCount(int count) cannot take the "
         "event's arguments (float)"},
        {"onClick",
         {{"target", nullptr}, {"method", "Ping"}},
         "$.onClick.calls[0].target: the call has no target"},
        {"onClick",
         {{"method", "Ping"}},
         "$.onClick.calls[0]: a call needs \"target\" and \"method\""},
        {"onClick",
         {{"target", target}, {"method", 3}},
         "$.onClick.calls[0].method: expected a string, got number"},
    };
    for (const BindErrorCase& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            load({{c.event, {{"calls", {c.entry}}}}});
            ADD_FAILURE() << "no error";
        } catch (const SerializationError& error) {
            EXPECT_EQ(error.what(), std::string(c.message));
        }
    }
}

// A throwing call or listener is reported and the rest still run: second.Fail does not stop
// second.Ping, and the first listener does not stop the next one. Each report names its source,
// with the method and object for a call.
TEST_F(Events, SkipsDeadTargetsAndReportsFailingCalls) {
    load({{"onClick",
           {{"calls", {call(first, "Ping"), call(second, "Fail"), call(second, "Ping")}}}}});
    button->onClick.addListener([] { throw std::runtime_error("listener failed"); });
    button->onClick.addListener([] { calls.push_back("listener"); });
    button->onClick.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Ping", "second.Ping", "listener"}));
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "event call ReflectTest.Events.Receiver.Fail on 'second': receiver failed",
                  "event listener: listener failed"}));

    calls.clear();
    // With its target released, the bound call to first.Ping is skipped while the calls on second
    // still run.
    table.release(first->id());
    button->onClick.invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"second.Ping", "listener"}));
}

TEST_F(Events, ListenersMayBeRemovedAndAddedDuringInvoke) {
    EditorEvent<int> event;
    // Both ids are declared ahead of the lambdas that capture them by reference. They get their
    // values when addListener() returns, which is before the first invoke() reads them.
    EditorEvent<int>::ListenerId later = 0;
    EditorEvent<int>::ListenerId self = 0;
    self = event.addListener([&](int v) {
        calls.push_back(fmt::format("self {}", v));
        event.removeListener(self);
    });
    event.addListener([&](int v) {
        calls.push_back(fmt::format("remover {}", v));
        event.removeListener(later);
        event.addListener([](int w) { calls.push_back(fmt::format("added {}", w)); });
    });
    later = event.addListener([](int v) { calls.push_back(fmt::format("later {}", v)); });

    // Changes made by a running listener: "self" removes itself, "remover" takes out "later"
    // before its turn, and the listener it adds waits for the next invoke. That leaves two, the
    // remover and the added one.
    event.invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self 1", "remover 1"}));
    EXPECT_EQ(event.listenerCount(), 2u);
    calls.clear();
    // The remover adds another listener in this round too, and again it does not run yet, so
    // "added 2" appears once.
    event.invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"remover 2", "added 2"}));
    // The listener went away in the first round, so there is nothing left to remove.
    EXPECT_FALSE(event.removeListener(later));
    event.removeAllListeners();
    EXPECT_EQ(event.listenerCount(), 0u);
}

TEST_F(Events, CodeBindingUsesTheSameChecks) {
    // The stored argument wins over the event's value: invoke(0.25f) still gives SetSpeed(2) here,
    // while the dynamic call below receives 0.25. The int 2 is converted to the float parameter.
    button->onValue.addPersistentCall(first->id(), "SetSpeed", Value(2));
    button->onValue.addDynamicCall(second->id(), "SetSpeed");
    // Each refused binding throws and adds nothing, which the two recorded calls at the end
    // confirm. The four cases are an unknown method, an argument of the wrong type, a parameter
    // that cannot take the event's float, and an empty target id.
    EXPECT_THROW(button->onValue.addPersistentCall(first->id(), "Nope"), ReflectionError);
    EXPECT_THROW(button->onValue.addPersistentCall(first->id(), "SetSpeed", Value("x")),
                 ReflectionError);
    EXPECT_THROW(button->onValue.addDynamicCall(first->id(), "SetLabel"), ReflectionError);
    EXPECT_THROW(button->onValue.addPersistentCall(object::ObjectId{}, "Ping"), ReflectionError);
    button->onValue.invoke(0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.SetSpeed(2)", "second.SetSpeed(0.25)"}));
}

// Covers the three kinds of call together: no argument, a stored argument and a dynamic one.
// Writing the field back must give exactly the JSON it was loaded from.
TEST_F(Events, PersistentCallsRoundTripAndCopyWithoutListeners) {
    json active = call(second, "SetActive");
    active["argument"] = true;
    json dynamic = call(first, "SetActive");
    dynamic["dynamic"] = true;
    const json fields = {{"onToggle", {{"calls", {call(first, "Ping"), active, dynamic}}}}};
    load(fields);
    EXPECT_EQ(toJson(*button)["onToggle"], fields["onToggle"]);

    Button* copy = table.adopt(std::make_unique<Button>());
    // Added before the copy is made, so its absence from the copy shows that copyFields() carries
    // over the persistent calls alone.
    button->onToggle.addListener([](bool) { calls.push_back("listener"); });
    ASSERT_TRUE(copyFields(*button, *copy));
    // Invoked with false, the stored argument stays true and only the dynamic call receives false.
    copy->onToggle.invoke(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Ping", "second.SetActive(true)",
                                               "first.SetActive(false)"}));
    EXPECT_EQ(copy->onToggle.listenerCount(), 0u);

    // An empty list clears the calls.
    load({{"onToggle", {{"calls", json::array()}}}});
    EXPECT_TRUE(button->onToggle.persistentCalls().empty());
}

TEST_F(Events, PersistentCallsCannotChangeDuringTheirOwnInvoke) {
    button->onClick.addPersistentCall(first->id(), "Ping");
    // The attempt to clear the calls throws inside the listener, because invoke() is still
    // running. Like other listener exceptions it ends up in errors, and the Ping call stays bound.
    button->onClick.addListener([&] { button->onClick.clearPersistentCalls(); });
    button->onClick.invoke();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot change while it is invoked"), std::string::npos);
    EXPECT_EQ(button->onClick.persistentCalls().size(), 1u);
}

} // namespace
