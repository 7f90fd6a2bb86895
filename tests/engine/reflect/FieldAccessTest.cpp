/*
 * Tests reading and writing reflected fields by name. A FieldInfo is looked up on a TypeInfo, then
 * set() converts a Value to the field's type or throws ReflectionError, and get() returns a Value;
 * setFromText() does the same from text. Holder has fields of many kinds, and the other types
 * supply the wrong enums, wrong classes and inheritance that the error cases need. The tests also
 * check that a refused write leaves the old value in place.
 */
#include "engine/object/ObjectTable.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/ReflectionError.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::reflect;

namespace {

enum class Mode { Slow, Fast };
CLIMB_REFLECT_EXTERNAL(Mode) {
    type.name("ReflectTest.Fields.Mode")
        .enumerator("Slow", Mode::Slow)
        .enumerator("Fast", Mode::Fast);
}
// Its enumerator has the value 0, which Mode also accepts, so a refusal can only be due to the
// enum type.
enum class Unrelated { X };
CLIMB_REFLECT_EXTERNAL(Unrelated) {
    type.name("ReflectTest.Fields.Unrelated").enumerator("X", Unrelated::X);
}

// The class that Holder::target accepts. Stranger has the same shape but no relation to it, which
// makes it the wrong class for a reference.
struct Target : object::Object {
    CLIMB_REFLECTED(Target) { type.name("ReflectTest.Fields.Target"); }
};
struct Stranger : object::Object {
    CLIMB_REFLECTED(Stranger) { type.name("ReflectTest.Fields.Stranger"); }
};

// One field for each kind of conversion, plus a property that goes through accessors and a static
// field with an attribute. The starting values matter: tests compare against them after a failed
// write.
struct Holder : object::Object {
    CLIMB_REFLECTED(Holder) {
        type.name("ReflectTest.Fields.Holder")
            .field("enabled", &Holder::enabled)
            .field("health", &Holder::health)
            .field("count", &Holder::count)
            .field("big", &Holder::big)
            .field("speed", &Holder::speed)
            .field("ratio", &Holder::ratio)
            .field("title", &Holder::title)
            .field("position", &Holder::position)
            .field("tint", &Holder::tint)
            .field("mode", &Holder::mode)
            .field("target", &Holder::target)
            .field("steps", &Holder::steps)
            .property("scale", &Holder::scale, &Holder::setScale)
            .staticField("Difficulty", &Holder::difficulty)
            .attr("remoteKey", "difficulty");
    }

    float scale() const { return scale_; }
    void setScale(float value) {
        scale_ = value;
        // Counts the writes so that a test can tell the property called this setter and did not
        // write to scale_ directly.
        ++scaleWrites;
    }

    bool enabled = true;
    int health = 10;
    unsigned count = 1;
    std::int64_t big = 0;
    float speed = 1;
    double ratio = 0.5;
    std::string title = "t";
    math::Vector3 position;
    math::Color tint;
    Mode mode = Mode::Slow;
    object::Ref<Target> target;
    std::vector<int> steps;
    float scale_ = 1;
    int scaleWrites = 0;
    // Shared by the whole program, so a value set in one test stays for the tests after it, unlike
    // the instance fields.
    static inline int difficulty = 2;
};

// Registers no fields of its own, so whatever is found on it comes from Holder.
struct SubHolder : Holder {
    CLIMB_REFLECTED(SubHolder) { type.name("ReflectTest.Fields.SubHolder").base<Holder>(); }
};

class FieldAccess : public ::testing::Test {
protected:
    FieldAccess() {
        // Objects are only known by their dynamic class once it is registered.
        registerTypes<Holder, SubHolder, Target, Stranger>();
        object::ObjectTable::setCurrent(&table);
        holder = table.adopt(std::make_unique<Holder>());
        target = table.adopt(std::make_unique<Target>());
        stranger = table.adopt(std::make_unique<Stranger>());
        stranger->setName("stranger");
    }

    // Owns the adopted objects; the pointers below stay valid until their object is released or
    // the fixture ends.
    object::ObjectTable table;
    Holder* holder;
    Target* target;
    Stranger* stranger;
};

struct SetCase {
    const char* field;
    Value input;
    const char* expected; // toString() of the field after setting, or the error text
    bool fails = false;
};

TEST_F(FieldAccess, SetsByNameWithConversionsAndClearErrors) {
    // Numbers convert only when nothing is lost: 3.0 becomes the int 3, but 3.5 is refused.
    // 5,000,000,000 exceeds the int maximum of 2,147,483,647, and -1 does not fit the unsigned
    // count. Numbers do not become bools or strings, and strings do not become numbers. An enum
    // takes an int or a value of its own type, but not an enumerator name as a string.
    const SetCase cases[] = {
        {"health", Value(3.0f), "3"},
        {"health", Value(3.5f), "ReflectTest.Fields.Holder.health: expected int, got float 3.5",
         true},
        {"health", Value("3"), "ReflectTest.Fields.Holder.health: expected int, got string \"3\"",
         true},
        {"health", Value(std::int64_t{5'000'000'000}), "out of range", true},
        {"count", Value(7), "7"},
        {"count", Value(-1), "-1 is out of range", true},
        {"big", Value(std::int64_t{1} << 40), "1099511627776"},
        {"speed", Value(2), "2"},
        {"ratio", Value(0.25f), "0.25"},
        {"enabled", Value(false), "false"},
        {"enabled", Value(1), "expected bool, got int 1", true},
        {"title", Value("climb"), "climb"},
        {"title", Value(5), "expected string", true},
        {"position", Value(math::Vector3(1, 2, 3)), "(1, 2, 3)"},
        {"position", Value(math::Vector2(1, 2)), "expected Vector3, got Vector2", true},
        {"tint", Value(math::Color(1, 0, 0, 1)), "(1, 0, 0, 1)"},
        {"mode", Value(1), "Fast"},
        {"mode", Value::enumeration(0, TypeRegistry::get<Mode>()), "Slow"},
        {"mode", Value("Fast"), "expected an enumerator of ReflectTest.Fields.Mode", true},
        {"mode", Value::enumeration(0, TypeRegistry::get<Unrelated>()), "got one of", true},
        {"steps", Value(1), "has no single value", true},
        {"scale", Value(3), "3"},
    };
    const TypeInfo& type = TypeRegistry::get<Holder>();
    for (const SetCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.input.toString());
        // Dereferenced without a check, so a row must name a field that exists.
        const FieldInfo& field = *type.findField(c.field);
        if (c.fails) {
            try {
                field.set(*holder, c.input);
                ADD_FAILURE() << "no error";
            } catch (const ReflectionError& error) {
                // Matches a part of the message, so a row may give just the telling words.
                EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos)
                    << error.what();
            }
        } else {
            field.set(*holder, c.input);
            EXPECT_EQ(field.get(*holder).toString(), c.expected);
        }
    }
    // Among the rows only "scale" uses the setter, and it must have run exactly once.
    EXPECT_EQ(holder->scaleWrites, 1);
}

TEST_F(FieldAccess, ReferencesAcceptOnlyLiveObjectsOfTheClass) {
    const FieldInfo& field = *TypeRegistry::get<Holder>().findField("target");
    EXPECT_EQ(field.valueType(), &TypeRegistry::get<Target>());
    field.set(*holder, Value(target->id()));
    EXPECT_EQ(holder->target.get(), target);
    // Reading a reference yields the object's id, not a pointer.
    EXPECT_EQ(field.get(*holder), Value(target->id()));

    try {
        field.set(*holder, Value(stranger->id()));
        ADD_FAILURE() << "no error";
    } catch (const ReflectionError& error) {
        EXPECT_STREQ(error.what(), "ReflectTest.Fields.Holder.target: object 'stranger' "
                                   "(ReflectTest.Fields.Stranger) is not a "
                                   "ReflectTest.Fields.Target");
    }
    // The id is taken first because the object cannot be asked for it after its release.
    const object::ObjectId gone = stranger->id();
    table.release(gone);
    EXPECT_THROW(field.set(*holder, Value(gone)), ReflectionError);
    // Both refused writes left the earlier reference untouched.
    EXPECT_EQ(holder->target.get(), target);

    // An empty Value clears the reference.
    field.set(*holder, Value());
    EXPECT_FALSE(holder->target);
}

// Text is read according to the field's own type, so enumerator names work here although set()
// refuses them as strings. "off" gives false, and a colour with six hex digits gets an alpha of 1.
TEST_F(FieldAccess, ConsoleTextIsParsedAsTheFieldKind) {
    const TypeInfo& type = TypeRegistry::get<Holder>();
    type.findField("speed")->setFromText(holder, "2.5");
    type.findField("enabled")->setFromText(holder, "off");
    type.findField("mode")->setFromText(holder, "Fast");
    type.findField("position")->setFromText(holder, "(1, 2, 3)");
    type.findField("tint")->setFromText(holder, "#00FF00");
    EXPECT_EQ(holder->speed, 2.5f);
    EXPECT_FALSE(holder->enabled);
    EXPECT_EQ(holder->mode, Mode::Fast);
    EXPECT_EQ(holder->position, math::Vector3(1, 2, 3));
    EXPECT_EQ(holder->tint, math::Color(0, 1, 0, 1));
    EXPECT_THROW(type.findField("health")->setFromText(holder, "ten"), ReflectionError);
    EXPECT_THROW(type.findField("steps")->setFromText(holder, "1"), ReflectionError);
    // The text "ten" failed to parse and did not disturb the initial 10.
    EXPECT_EQ(holder->health, 10);
}

TEST_F(FieldAccess, TypedHelpersWorkOnSubclassesAndReportUnknownNames) {
    SubHolder* sub = table.adopt(std::make_unique<SubHolder>());
    setFieldAs(*sub, "mode", Mode::Fast);
    setFieldAs(*sub, "title", std::string("sub"));
    EXPECT_EQ(getFieldAs<Mode>(*sub, "mode"), Mode::Fast);
    EXPECT_EQ(getFieldAs<std::string>(*sub, "title"), "sub");
    // An int field can be read as a double, since reading converts as well.
    EXPECT_EQ(getFieldAs<double>(*sub, "health"), 10.0);
    try {
        getField(*sub, "nope");
        ADD_FAILURE() << "no error";
    } catch (const ReflectionError& error) {
        // The error names the object's dynamic class, not the base that declares the fields.
        EXPECT_STREQ(error.what(), "ReflectTest.Fields.SubHolder has no field 'nope'");
    }
    // Not registered on purpose of the check below: with no reflected class known for the object,
    // even a valid field name such as "health" is refused.
    struct Anonymous : object::Object {};
    object::Object* unknown = table.adopt(std::make_unique<Anonymous>());
    EXPECT_THROW(getField(*unknown, "health"), ReflectionError);
    // A field looked up on Holder refuses an object that is not one.
    EXPECT_THROW(TypeRegistry::get<Holder>().findField("health")->get(*target), ReflectionError);
}

TEST_F(FieldAccess, StaticFieldsCarryKeysAndAreFoundFromSubclasses) {
    // The lookup continues into the base class, while staticFields() lists just what the class
    // itself declares and is therefore empty for SubHolder.
    const FieldInfo* difficulty = TypeRegistry::get<SubHolder>().findStaticField("Difficulty");
    ASSERT_NE(difficulty, nullptr);
    EXPECT_TRUE(difficulty->isStatic());
    EXPECT_EQ(difficulty->findAttribute("remoteKey")->asString(), "difficulty");
    EXPECT_TRUE(TypeRegistry::get<SubHolder>().staticFields().empty());
    // A static field belongs to no object, so null is passed as the instance for both set() and
    // get().
    difficulty->set(nullptr, Value(5));
    EXPECT_EQ(Holder::difficulty, 5);
    EXPECT_EQ(difficulty->get(nullptr), Value(5));
    // Static fields are kept apart: findField() does not find them even on the class that declares
    // them.
    EXPECT_EQ(TypeRegistry::get<Holder>().findField("Difficulty"), nullptr);
}

} // namespace
