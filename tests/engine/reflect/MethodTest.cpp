/*
 * Tests calling methods by name with dynamically typed values. Climber registers member functions,
 * lambdas and static functions, and the fixture puts one climber and two possible arguments in an
 * object table that it makes current. The tests then call through invokeMethod or a looked-up
 * MethodInfo, and check the returned Value, the state the call left behind, or the error.
 */
#include "engine/object/ObjectTable.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ReflectionError.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace engine;
using namespace engine::reflect;

namespace {

// Up is 0 and Down is 1; the tests build enumeration values from these numbers.
enum class Dir { Up, Down };
CLIMB_REFLECT_EXTERNAL(Dir) {
    type.name("ReflectTest.Methods.Dir").enumerator("Up", Dir::Up).enumerator("Down", Dir::Down);
}

// Peer is the class the object parameters accept; Stranger is an unrelated one they must refuse.
struct Peer : object::Object {
    CLIMB_REFLECTED(Peer) { type.name("ReflectTest.Methods.Peer"); }
};
struct Stranger : object::Object {
    CLIMB_REFLECTED(Stranger) { type.name("ReflectTest.Methods.Stranger"); }
};

struct Climber : object::Object {
    CLIMB_REFLECTED(Climber) {
        // Default values fill parameters from the right: {1.5f, "x"} goes to b and c, so a stays
        // required. An attr call applies to the entry just before it, here OnHold. In the Twice
        // lambda the leading Climber is the object itself and gets no parameter name. Sum shows
        // that names may be left out altogether.
        type.name("ReflectTest.Methods.Climber")
            .method("Describe", &Climber::describe, {"a", "b", "c"}, {1.5f, "x"})
            .method("OnHold", &Climber::onHold, {"power"})
            .attr("console")
            .method("Label", &Climber::label)
            .method("Flip", &Climber::flip, {"dir"})
            .method("SetPeer", &Climber::setPeer, {"peer"})
            .method("SetPeerRef", &Climber::setPeerRef, {"peer"})
            .method("Peer", &Climber::peerObject)
            .method("Fail", &Climber::fail)
            .method("Twice", [](const Climber&, int v) { return v * 2; }, {"v"})
            .staticMethod("Reset", &Climber::reset, {"to"}, {7})
            .staticMethod("Sum", [](int a, int b) { return a + b; });
    }

    std::string describe(int a, float b, std::string_view c) const {
        // fmt prints a whole float without a fraction, which is why passing 2 for b is expected to
        // give "1|2|x".
        return fmt::format("{}|{}|{}", a, b, c);
    }
    void onHold(float power) { held = power; }
    const std::string& label() const { return label_; }
    Dir flip(Dir d) { return d == Dir::Up ? Dir::Down : Dir::Up; }
    void setPeer(Peer* p) { peer = p; }
    // Keeps the plain pointer the reference resolves to at the time of the call, so an empty
    // reference clears peer.
    void setPeerRef(object::Ref<Peer> p) { peer = p.get(); }
    Peer* peerObject() const { return peer; }
    // Throws a standard exception so a test can check that it reaches the caller with its type
    // intact.
    void fail() { throw std::runtime_error("boom"); }
    static void reset(int to) { resets = to; }

    float held = 0;
    std::string label_ = "climber";
    Peer* peer = nullptr;
    // Shared by the whole process and not reset by the fixture, so a test must set it before
    // reading it.
    static inline int resets = 0;
};

class Methods : public ::testing::Test {
protected:
    Methods() {
        registerTypes<Climber, Peer, Stranger>();
        object::ObjectTable::setCurrent(&table);
        climber = table.adopt(std::make_unique<Climber>());
        peer = table.adopt(std::make_unique<Peer>());
        stranger = table.adopt(std::make_unique<Stranger>());
    }

    object::ObjectTable table;
    Climber* climber;
    Peer* peer;
    Stranger* stranger;
};

// In the result column an empty {} means the call must throw, while Value() means it must succeed
// and return nothing.
struct InvokeCase {
    const char* method;
    std::vector<Value> args;
    std::optional<Value> result; // nullopt: must throw
    const char* error = "";
};

TEST_F(Methods, InvokesWithDefaultsAndConversions) {
    // An int converts to float and to an enum, so 1 reaches flip as Down and returns Up. A bool is
    // not taken as a float, nor a string as an int. Messages count arguments from 1. A null object
    // result is an empty ObjectId, which is how Peer answers after SetPeer was given nothing; that
    // row relies on the one before it.
    const InvokeCase cases[] = {
        {"Describe", {Value(1)}, Value("1|1.5|x")},
        {"Describe", {Value(1), Value(2)}, Value("1|2|x")},
        {"Describe", {Value(1), Value(2.5), Value("y")}, Value("1|2.5|y")},
        {"Describe", {}, {}, "missing argument 1 'a'"},
        {"Describe", {Value(1), Value(2), Value("y"), Value(4)}, {}, "takes 3 argument(s), got 4"},
        {"Describe", {Value("one")}, {}, "argument 1 'a': expected int, got string \"one\""},
        {"Describe", {Value(1), Value(true)}, {}, "argument 2 'b': expected float, got bool"},
        {"OnHold", {Value(0.75f)}, Value()},
        {"Label", {}, Value("climber")},
        {"Flip",
         {Value::enumeration(0, TypeRegistry::get<Dir>())},
         Value::enumeration(1, TypeRegistry::get<Dir>())},
        {"Flip", {Value(1)}, Value::enumeration(0, TypeRegistry::get<Dir>())},
        {"Twice", {Value(21)}, Value(42)},
        {"SetPeer", {Value()}, Value()},
        {"Peer", {}, Value(object::ObjectId{})},
    };
    for (const InvokeCase& c : cases) {
        SCOPED_TRACE(c.method);
        if (c.result) {
            EXPECT_EQ(invokeMethod(*climber, c.method, c.args), *c.result);
        } else {
            try {
                invokeMethod(*climber, c.method, c.args);
                ADD_FAILURE() << "no error";
            } catch (const ReflectionError& error) {
                // Looks for a fragment, since the rows hold only the telling part of the message,
                // and prints the full text on failure.
                EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos)
                    << error.what();
            }
        }
    }
    // OnHold returns nothing, so its effect has to be checked on the object.
    EXPECT_EQ(climber->held, 0.75f);
}

// Objects are passed as ids. Raw pointer and Ref parameters both take an empty value as null, and
// a wrong class or a plain number is refused before the method runs.
TEST_F(Methods, ObjectParametersCheckTheClass) {
    invokeMethod(*climber, "SetPeer", {Value(peer->id())});
    EXPECT_EQ(climber->peer, peer);
    EXPECT_EQ(invokeMethod(*climber, "Peer"), Value(peer->id()));
    invokeMethod(*climber, "SetPeerRef", {Value()});
    EXPECT_EQ(climber->peer, nullptr);
    EXPECT_THROW(invokeMethod(*climber, "SetPeer", {Value(stranger->id())}), ReflectionError);
    EXPECT_THROW(invokeMethod(*climber, "SetPeerRef", {Value(3)}), ReflectionError);
}

TEST_F(Methods, DescribesParametersAndLetsCalleeExceptionsThrough) {
    const MethodInfo& describe = *TypeRegistry::get<Climber>().findMethod("Describe");
    EXPECT_EQ(describe.signature(),
              "ReflectTest.Methods.Climber.Describe(int a, float b = 1.5, string c = x)");
    EXPECT_EQ(describe.requiredParameterCount(), 1u);
    EXPECT_EQ(describe.returnKind(), ValueKind::String);
    EXPECT_TRUE(TypeRegistry::get<Climber>().findMethod("OnHold")->hasAttribute("console"));
    const MethodInfo& flip = *TypeRegistry::get<Climber>().findMethod("Flip");
    // Comparing addresses works because the registry returns the same TypeInfo for a type each
    // time.
    EXPECT_EQ(flip.parameters()[0].type(), &TypeRegistry::get<Dir>());
    EXPECT_EQ(flip.returnType(), &TypeRegistry::get<Dir>());

    EXPECT_THROW(invokeMethod(*climber, "Fail"), std::runtime_error);
    try {
        invokeMethod(*climber, "Jump");
        ADD_FAILURE() << "no error";
    } catch (const ReflectionError& error) {
        EXPECT_STREQ(error.what(), "ReflectTest.Methods.Climber has no operation 'Jump'");
    }
    // Calling through a MethodInfo directly also checks the object: one of another class and a
    // null pointer both throw.
    EXPECT_THROW(describe.invoke(*peer, {Value(1)}), ReflectionError);
    EXPECT_THROW(describe.invoke(static_cast<void*>(nullptr), {Value(1)}), ReflectionError);
}

TEST_F(Methods, StaticOperationsNeedNoObject) {
    const TypeInfo& type = TypeRegistry::get<Climber>();
    const MethodInfo& reset = *type.findStaticMethod("Reset");
    EXPECT_TRUE(reset.isStatic());
    // No argument uses the registered default 7. The second call passes 3, so the two results
    // cannot be confused.
    reset.invokeStatic({});
    EXPECT_EQ(Climber::resets, 7);
    reset.invokeStatic({Value(3)});
    EXPECT_EQ(Climber::resets, 3);
    EXPECT_EQ(type.findStaticMethod("Sum")->invokeStatic({Value(2), Value(5)}), Value(7));
    // Static operations are kept apart from methods, so the ordinary lookup does not find them.
    EXPECT_EQ(type.findMethod("Reset"), nullptr);
}

// Gives one name for two parameters. Declaring it does no harm to other tests, because the
// mismatch is reported when the type is first requested.
struct BadNames : object::Object {
    CLIMB_REFLECTED(BadNames) {
        type.name("ReflectTest.Methods.BadNames").method("Two", &BadNames::two, {"only"});
    }
    void two(int, int) {}
};

TEST(MethodRegistration, RefusesMismatchedParameterNames) {
    EXPECT_THROW(TypeRegistry::get<BadNames>(), std::logic_error);
}

} // namespace
