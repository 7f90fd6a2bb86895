/*
 * Tests writing reflected objects and plain records as JSON and reading them back. The fixture
 * fills one object that has fields of many kinds, and the tests write it out, read JSON over it or
 * over new objects, and compare the values or the exact error text. Object references go through a
 * serialization context, and two small contexts here swap the default id form for object names.
 * Ids are resolved through whichever object table is current, so the fixture installs its own
 * table before it creates objects.
 */
#include "engine/object/ObjectTable.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/SerializationError.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

using namespace engine;
using namespace engine::reflect;
using nlohmann::json;

namespace {

// The values leave gaps on purpose of the tests: 3 belongs to no enumerator, so casting it in
// shows that such a value is written as a number rather than a name.
enum class Mode { Slow = 0, Fast = 1, Turbo = 5 };
CLIMB_REFLECT_EXTERNAL(Mode) {
    type.name("ReflectTest.Json.Mode")
        .enumerator("Slow", Mode::Slow)
        .enumerator("Fast", Mode::Fast)
        .enumerator("Turbo", Mode::Turbo);
}

// The member defaults show up in expected results. A list element read from {"tag": "only"} is a
// new Step, so it comes out with height 1 and danger false.
struct Step {
    CLIMB_REFLECTED(Step) {
        type.name("ReflectTest.Json.Step")
            .field("height", &Step::height)
            .field("danger", &Step::danger)
            .field("tag", &Step::tag);
    }
    float height = 1;
    bool danger = false;
    std::string tag;
    // Memberwise equality lets the tests compare whole lists, optionals and nested sections
    // directly.
    friend bool operator==(const Step&, const Step&) = default;
};

// Holds Step both directly and in a list, which gives the error tests nested paths such as
// $.section.steps[1].danger.
struct Section {
    CLIMB_REFLECTED(Section) {
        type.name("ReflectTest.Json.Section")
            .field("name", &Section::name)
            .field("steps", &Section::steps)
            .field("first", &Section::first);
    }
    std::string name;
    std::vector<Step> steps;
    Step first;
    friend bool operator==(const Section&, const Section&) = default;
};

// Target and Other share no base below Object, so an Other offered to a Ref<Target> must be
// refused.
struct Target : object::Object {
    CLIMB_REFLECTED(Target) { type.name("ReflectTest.Json.Target"); }
};
struct Other : object::Object {
    CLIMB_REFLECTED(Other) { type.name("ReflectTest.Json.Other"); }
};

// A new field needs a member, a registration line and a value in fill. A field left out of the
// registration is absent from both sides of a JSON comparison, so the round trip would still pass
// without testing it.
struct AllTypes : object::Object {
    CLIMB_REFLECTED(AllTypes) {
        type.name("ReflectTest.Json.AllTypes")
            .field("flag", &AllTypes::flag)
            .field("health", &AllTypes::health)
            .field("count", &AllTypes::count)
            .field("big", &AllTypes::big)
            .field("small", &AllTypes::small)
            .field("speed", &AllTypes::speed)
            .field("ratio", &AllTypes::ratio)
            .field("title", &AllTypes::title)
            .field("size", &AllTypes::size)
            .field("position", &AllTypes::position)
            .field("extra", &AllTypes::extra)
            .field("rotation", &AllTypes::rotation)
            .field("tint", &AllTypes::tint)
            .field("tint32", &AllTypes::tint32)
            .field("cell", &AllTypes::cell)
            .field("cell3", &AllTypes::cell3)
            .field("area", &AllTypes::area)
            .field("mode", &AllTypes::mode)
            .field("target", &AllTypes::target)
            .field("numbers", &AllTypes::numbers)
            .field("words", &AllTypes::words)
            .field("toggles", &AllTypes::toggles)
            .field("steps", &AllTypes::steps)
            .field("targets", &AllTypes::targets)
            .field("lookup", &AllTypes::lookup)
            .field("maybe", &AllTypes::maybe)
            .field("maybeStep", &AllTypes::maybeStep)
            .field("section", &AllTypes::section)
            .field("curve", &AllTypes::curve);
    }

    // The scalar defaults differ from what fill assigns, so a field that reading skips stays
    // visibly wrong in a fresh copy.
    bool flag = false;
    int health = 0;
    unsigned count = 0;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    float speed = 0;
    double ratio = 0;
    std::string title;
    math::Vector2 size;
    math::Vector3 position;
    math::Vector4 extra;
    math::Quaternion rotation;
    math::Color tint;
    math::Color32 tint32;
    math::Vector2Int cell;
    math::Vector3Int cell3;
    math::Rect area;
    Mode mode = Mode::Slow;
    object::Ref<Target> target;
    std::vector<int> numbers;
    std::vector<std::string> words;
    // std::vector<bool> hands out proxy objects instead of references to its elements, so code
    // that reads list elements in place has to treat it differently from the other lists.
    std::vector<bool> toggles;
    std::vector<Step> steps;
    std::vector<object::Ref<Target>> targets;
    std::map<std::string, int> lookup;
    std::optional<int> maybe;
    std::optional<Step> maybeStep;
    Section section;
    math::Curve curve;
};

// References by object name, like a loader's file-local ids.
class NamedContext : public SerializationContext {
public:
    // Writes a live object as {"name": ...}. An id that resolves to no object, whether unset or
    // released, becomes null.
    json writeRef(object::ObjectId id, const TypeInfo& expected) override {
        // Recorded before the lookup, so null references are counted too.
        expectedTypes.push_back(expected.name());
        const object::Object* object = object::ObjectTable::resolveCurrent(id);
        return object ? json{{"name", object->name()}} : json(nullptr);
    }
    // Grows by one entry per reference written and is not cleared, so a test that counts entries
    // needs a new context for its write.
    std::vector<std::string> expectedTypes;
};

class NamedReader : public DeserializationContext {
public:
    explicit NamedReader(std::unordered_map<std::string, object::ObjectId> names)
        : names_(std::move(names)) {}
    // Turns {"name": ...} back into an id through the map given at construction, and null into an
    // empty id. Failures report just the reason; the JSON path in front of it, as in
    // "$.targets[0]: no object named second", is added outside this method.
    object::ObjectId readRef(const json& in, const TypeInfo& expected) override {
        if (in.is_null()) {
            return {};
        }
        // at() throws if the key is absent and get() throws if the value is not a string, so a
        // malformed reference does not reach the map lookup.
        const auto it = names_.find(in.at("name").get<std::string>());
        if (it == names_.end()) {
            // fail has to leave by exception, because the code below dereferences the iterator.
            fail("no object named " + in.at("name").get<std::string>());
        }
        // The resolved pointer is dereferenced unchecked, so the ids in the map must still be live
        // in the current table.
        if (!expected.isInstance(*object::ObjectTable::resolveCurrent(it->second))) {
            fail("wrong class");
        }
        return it->second;
    }

private:
    std::unordered_map<std::string, object::ObjectId> names_;
};

// GoogleTest builds a new fixture for each test, so tests may change or release these objects
// without affecting one another.
class Json : public ::testing::Test {
protected:
    Json() {
        registerTypes<AllTypes, Target, Other>();
        // NamedContext and NamedReader look ids up with resolveCurrent, which has no table
        // argument, so this fixture's table must be the current one.
        object::ObjectTable::setCurrent(&table);
        full = table.adopt(std::make_unique<AllTypes>());
        target = table.adopt(std::make_unique<Target>());
        // The names matter: the name-based contexts write and look them up, and one expected error
        // message quotes 'other'.
        target->setName("goal");
        second = table.adopt(std::make_unique<Target>());
        second->setName("second");
        other = table.adopt(std::make_unique<Other>());
        other->setName("other");
        // Must come last, because fill stores target and second in the object and those pointers
        // are unset until the lines above have run.
        fill(*full);
    }

    // Gives the fields values that a careless conversion would damage. Many expected results below
    // repeat these numbers, so changing one here means updating them as well.
    void fill(AllTypes& a) {
        a.flag = true;
        a.health = -42;
        // Above 2147483647, the largest signed 32-bit value, so a detour through int would lose
        // it.
        a.count = 4'000'000'000u;
        // This is -1125899906842624, which needs more than 32 bits.
        a.big = -(std::int64_t{1} << 50);
        a.small = 200;
        a.speed = 0.1f;
        // One third has no finite binary or decimal form, so exact equality after a trip through
        // text needs enough digits to be written.
        a.ratio = 1.0 / 3.0;
        // The quotes must be escaped in JSON text and restored on reading.
        a.title = "Climb \"high\"";
        a.size = {1.5f, 2};
        a.position = {1, 2, 3};
        a.extra = {4, 3, 2, 1};
        a.rotation = {0, 0.7071068f, 0, 0.7071068f};
        // The alpha of 0.75 differs from 1, so a test can tell an alpha that was kept from one
        // that was set to opaque.
        a.tint = {1, 0.5f, 0.25f, 0.75f};
        a.tint32 = {255, 0, 0, 128};
        a.cell = {-3, 4};
        a.cell3 = {1, -2, 3};
        a.area = {0, 0, 16, 9};
        a.mode = Mode::Turbo;
        a.target = target;
        a.numbers = {3, 1, 2};
        a.words = {"a", "b"};
        a.toggles = {true, false, true};
        a.steps = {Step{0.5f, true, "first"}, Step{2, false, ""}};
        // The null in the middle checks that empty references keep their place in the list instead
        // of being dropped.
        a.targets = {second, nullptr, target};
        a.lookup = {{"one", 1}, {"two", 2}};
        a.maybe = 9;
        a.maybeStep = Step{3, true, "opt"};
        a.section = Section{"lower", {Step{1, false, "s"}}, Step{7, true, "f"}};
        // JSON has no number for infinity, so the last value of the first key has to travel as the
        // string "inf".
        a.curve = math::Curve{{0, 0, 0, std::numeric_limits<float>::infinity()}, {1, 1, 0, 0}};
    }

    // Adds another object with default values on each call. The table owns it, so the reference
    // outlives the calling statement and needs no cleanup.
    AllTypes& fresh() { return *table.adopt(std::make_unique<AllTypes>()); }

    object::ObjectTable table;
    // Borrowed pointers: the table took ownership of these objects in adopt, so nothing here
    // deletes them.
    AllTypes* full;
    Target* target;
    Target* second;
    Other* other;
};

// Comparing the JSON of both objects covers every registered field at once. The member checks that
// follow are still needed, since a value lost while writing would be missing from both JSON
// documents and leave them equal.
TEST_F(Json, RoundTripsEveryFieldType) {
    const json written = toJson(*full);
    AllTypes& copy = fresh();
    overwriteFromJson(copy, written);
    EXPECT_EQ(toJson(copy), written);

    EXPECT_EQ(copy.count, full->count);
    EXPECT_EQ(copy.big, full->big);
    EXPECT_EQ(copy.speed, full->speed);
    EXPECT_EQ(copy.ratio, full->ratio);
    EXPECT_EQ(copy.title, full->title);
    EXPECT_EQ(copy.rotation, full->rotation);
    EXPECT_EQ(copy.tint32, full->tint32);
    EXPECT_EQ(copy.area, full->area);
    // Reading must give a reference to the same object, not to a copy of it.
    EXPECT_EQ(copy.target.get(), target);
    EXPECT_EQ(copy.toggles, full->toggles);
    EXPECT_EQ(copy.steps, full->steps);
    // ASSERT stops the test here, because the next lines index into the list.
    ASSERT_EQ(copy.targets.size(), 3u);
    EXPECT_EQ(copy.targets[0].get(), second);
    EXPECT_FALSE(copy.targets[1]);
    EXPECT_EQ(copy.lookup, full->lookup);
    EXPECT_EQ(copy.maybeStep, full->maybeStep);
    EXPECT_EQ(copy.section, full->section);
    EXPECT_EQ(copy.curve, full->curve);

    // The text route also depends on number formatting and string escaping, which the first half
    // skips by handing over a json value directly.
    AllTypes& viaText = fresh();
    overwriteFromJsonText(viaText, toJsonText(*full));
    EXPECT_EQ(toJson(viaText), written);
}

TEST_F(Json, WritesReadableForms) {
    const json written = toJson(*full);
    // Compared as text because the error lies in the digits: 0.1f widened to double and printed
    // plainly gives 0.10000000149011612.
    EXPECT_EQ(written["speed"].dump(), "0.1");
    EXPECT_EQ(written["mode"], "Turbo");
    // nlohmann::json compares integers and floating-point numbers by value, so the parsed 1 equals
    // a stored 1.0.
    EXPECT_EQ(written["position"], json::parse("[1, 2, 3]"));
    EXPECT_EQ(written["tint32"], json::parse("[255, 0, 0, 128]"));
    EXPECT_EQ(written["cell"], json::parse("[-3, 4]"));
    // The outer parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces.
    EXPECT_EQ(written["target"], (json{{"live", target->id().packed()}}));
    EXPECT_EQ(written["targets"][1], nullptr);
    EXPECT_EQ(written["curve"], json::parse(R"([[0, 0, 0, "inf"], [1, 1, 0, 0]])"));
    EXPECT_EQ(written["section"]["first"], json::parse(R"({"height": 7, "danger": true,
                                                           "tag": "f"})"));
    full->maybe.reset();
    // No enumerator has the value 3, so the writer falls back to the bare number.
    full->mode = static_cast<Mode>(3);
    EXPECT_EQ(toJson(*full)["maybe"], nullptr);
    EXPECT_EQ(toJson(*full)["mode"], 3);
}

// One row: the JSON to apply, the field to look at, and what that field should be when written out
// again.
struct ReadCase {
    const char* input; // applied to a filled object
    const char* field;
    const char* written; // the field's JSON afterwards
};

// Reading overlays the object: {"position": {"x": 9}} on {1, 2, 3} gives [9, 2, 3], and the title
// survives an empty document.
TEST_F(Json, ReadsAlternativeFormsAndKeepsWhatIsAbsent) {
    // Partial colors differ by form: "#FF0000" sets alpha to 1, while [0, 0, 1] keeps the filled
    // 0.75. Records and engaged optionals are updated in place, but a list is rebuilt from default
    // elements, so {"tag": "only"} gets height 1 and not the old 0.5. Curve keys given at times 2
    // and 0 come back ordered by time, with omitted tangents as 0.
    const ReadCase cases[] = {
        {R"({"mode": 1})", "mode", R"("Fast")"},
        {R"({"mode": "Slow"})", "mode", R"("Slow")"},
        {R"({"position": {"x": 9}})", "position", "[9, 2, 3]"},
        {R"({"tint": "#FF0000"})", "tint", "[1, 0, 0, 1]"},
        {R"({"tint": [0, 0, 1]})", "tint", "[0, 0, 1, 0.75]"},
        {R"({"tint32": {"a": 1}})", "tint32", "[255, 0, 0, 1]"},
        {R"({"health": 3.0})", "health", "3"},
        {R"({"speed": "-inf"})", "speed", R"("-inf")"},
        {R"({"maybe": null})", "maybe", "null"},
        {R"({"maybeStep": {"tag": "changed"}})", "maybeStep",
         R"({"height": 3, "danger": true, "tag": "changed"})"},
        {R"({"section": {"first": {"height": 2}}})", "section",
         R"({"name": "lower", "steps": [{"height": 1, "danger": false, "tag": "s"}],
             "first": {"height": 2, "danger": true, "tag": "f"}})"},
        {R"({"steps": [{"tag": "only"}]})", "steps",
         R"([{"height": 1, "danger": false, "tag": "only"}])"},
        {R"({"curve": {"keys": [{"time": 2, "value": 5}, [0, 1]]}})", "curve",
         "[[0, 1, 0, 0], [2, 5, 0, 0]]"},
        {R"({"area": {"width": 4}})", "area", "[0, 0, 4, 9]"},
        {R"({"unknownKey": 1, "health": 8})", "health", "8"},
        {R"({})", "title", R"("Climb \"high\"")"},
    };
    const TypeInfo& type = TypeRegistry::get<AllTypes>();
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.input);
        // A newly filled object per row keeps one case's changes out of the next.
        AllTypes& a = fresh();
        fill(a);
        overwriteFromJson(a, json::parse(c.input));
        SerializationContext ctx;
        // Writes just the named field through its FieldInfo, so the row need not spell out the
        // rest of the object.
        EXPECT_EQ(type.findField(c.field)->toJson(&a, ctx), json::parse(c.written));
    }
}

// Uses std::string rather than const char* because one input is put together at run time.
struct ErrorCase {
    std::string input;
    std::string message;
};

// The message is the path to the bad value, a colon and the reason. The path starts at $ for the
// root, adds .name for members and a zero-based [1] for list elements, and quotes a map key that
// has a space, as in $.lookup["b c"].
TEST_F(Json, ErrorsNameTheJsonPath) {
    // The id is known only once the fixture has adopted the object, so it is spliced into the JSON
    // below.
    const std::string wrong = std::to_string(other->id().packed());
    // Ranges in the messages include both ends: 255 fits the uint8 field, 300 does not. A whole
    // number written as 3.0 is accepted for an integer elsewhere, but 2.5 is refused here rather
    // than rounded.
    const ErrorCase cases[] = {
        {R"({"speed": "fast"})", "$.speed: expected a number, got string"},
        {R"({"flag": 1})", "$.flag: expected a bool, got number"},
        {R"({"health": 2.5})", "$.health: expected an integer, got 2.5"},
        {R"({"count": -1})", "$.count: -1 is out of range [0, 4294967295]"},
        {R"({"small": 300})", "$.small: 300 is out of range [0, 255]"},
        {R"({"title": ["x"]})", "$.title: expected a string, got array"},
        {R"({"steps": [{"height": 1}, {"height": "x"}]})",
         "$.steps[1].height: expected a number, got string"},
        {R"({"section": {"steps": [{}, {"danger": 1}]}})",
         "$.section.steps[1].danger: expected a bool, got number"},
        {R"({"mode": "Warp"})",
         "$.mode: \"Warp\" is not an enumerator of ReflectTest.Json.Mode (one of: Slow, Fast, "
         "Turbo)"},
        {R"({"position": [1, 2]})", "$.position: expected 3 numbers, got 2"},
        {R"({"position": {"y": "a"}})", "$.position.y: expected a number, got string"},
        {R"({"tint": "red"})",
         "$.tint: expected a color (\"#RRGGBB\" or \"#RRGGBBAA\"), got \"red\""},
        {R"({"lookup": {"a": 1, "b c": "x"}})",
         "$.lookup[\"b c\"]: expected an integer, got string"},
        {R"({"numbers": {}})", "$.numbers: expected an array, got object"},
        {R"({"curve": [[0]]})", "$.curve[0]: expected 2 to 4 numbers, got 1"},
        {R"({"target": 5})",
         "$.target: expected a reference ({\"live\": <id>} or null), got number"},
        {R"({"targets": [null, {"live": )" + wrong + "}]}",
         "$.targets[1]: object 'other' is a ReflectTest.Json.Other, expected "
         "ReflectTest.Json.Target"},
        {R"({"target": {"live": 99999}})", "$.target: object #99999:0 does not exist"},
        {"[1]", "$: expected an object, got array"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.input);
        AllTypes& a = fresh();
        try {
            overwriteFromJson(a, json::parse(c.input));
            // Reached only when nothing was thrown; without it a read that wrongly succeeds would
            // pass.
            ADD_FAILURE() << "no error";
        } catch (const SerializationError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
}

// With the strict setting an unmatched key is an error that suggests the closest known name. The
// rows place the typo at the root, in a nested record, in a list element, in a vector and in a
// curve, so the setting has to reach every one of those readers.
TEST_F(Json, DataFilesRefuseKeysNothingReadsNamingTheNearest) {
    // Matching is case-sensitive: "intangent" is refused although it differs from inTangent by one
    // capital.
    const ErrorCase cases[] = {
        {R"({"sped": 2})", "$.sped: unknown AllTypes field \"sped\"; did you mean speed?"},
        {R"({"section": {"name": "a", "frist": {}}})",
         "$.section.frist: unknown Section field \"frist\"; did you mean first?"},
        {R"({"steps": [{}, {"hieght": 2}]})",
         "$.steps[1].hieght: unknown Step field \"hieght\"; did you mean height?"},
        {R"({"position": {"x": 1, "zz": 2}})",
         "$.position.zz: unknown component \"zz\"; did you mean z?"},
        {R"({"curve": {"keys": [], "key": []}})",
         "$.curve.key: unknown curve key \"key\"; did you mean keys?"},
        {R"({"curve": [{"time": 0, "value": 1, "intangent": 0}]})",
         "$.curve[0].intangent: unknown component \"intangent\"; did you mean inTangent?"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.input);
        // Built anew for each row, so nothing carries over from a read that was broken off by an
        // exception.
        DeserializationContext strict;
        strict.setRefusesUnknownKeys(true);
        try {
            overwriteFromJson(fresh(), json::parse(c.input), strict);
            ADD_FAILURE() << "no error";
        } catch (const SerializationError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        // Code that overwrites from partial JSON still skips what it does not know.
        EXPECT_NO_THROW(overwriteFromJson(fresh(), json::parse(c.input)));
    }
}

// The first element is valid and would set height to 5, the second fails. The list must still hold
// its two old steps with height 0.5, so elements have to be read aside and stored only after the
// last one succeeds.
TEST_F(Json, FailedListReadLeavesTheListAlone) {
    try {
        overwriteFromJson(*full, json::parse(R"({"steps": [{"height": 5}, {"danger": "no"}]})"));
        ADD_FAILURE() << "no error";
    } catch (const SerializationError& error) {
        EXPECT_EQ(error.path(), "$.steps[1].danger");
        EXPECT_EQ(error.reason(), "expected a bool, got string");
    }
    EXPECT_EQ(full->steps.size(), 2u);
    EXPECT_EQ(full->steps[0].height, 0.5f);
}

// A parse failure arrives as the same SerializationError as a bad value, so callers need one
// handler. With no document to point into, the path is the root.
TEST_F(Json, MalformedTextFailsAtTheRoot) {
    try {
        overwriteFromJsonText(*full, "{\"health\": ");
        ADD_FAILURE() << "no error";
    } catch (const SerializationError& error) {
        EXPECT_EQ(error.path(), "$");
    }
}

TEST_F(Json, ReferencesGoThroughTheContext) {
    NamedContext writer;
    const json written = toJson(*full, writer);
    EXPECT_EQ(written["target"], (json{{"name", "goal"}}));
    EXPECT_EQ(written["targets"][0], (json{{"name", "second"}}));
    // One call for target and three for targets, including its null entry.
    EXPECT_EQ(writer.expectedTypes.size(), 4u);
    EXPECT_EQ(writer.expectedTypes[0], "ReflectTest.Json.Target");

    NamedReader reader({{"goal", target->id()}, {"second", second->id()}, {"other", other->id()}});
    AllTypes& copy = fresh();
    overwriteFromJson(copy, written, reader);
    EXPECT_EQ(copy.target.get(), target);
    EXPECT_EQ(copy.targets[2].get(), target);

    // Knows just "goal", so the target field resolves and the first list entry, "second", is what
    // fails.
    NamedReader failing({{"goal", target->id()}});
    try {
        overwriteFromJson(fresh(), written, failing);
        ADD_FAILURE() << "no error";
    } catch (const SerializationError& error) {
        EXPECT_STREQ(error.what(), "$.targets[0]: no object named second");
    }
}

// A reference to a released object is written like one that was never set, so the JSON does not
// tell the two apart.
TEST_F(Json, DeadReferencesAreWrittenAsNull) {
    table.release(second->id());
    const json written = toJson(*full);
    EXPECT_EQ(written["targets"][0], nullptr);
    EXPECT_EQ(written["target"], (json{{"live", target->id().packed()}}));
}

// Changes the source in three ways after copying: an element's member, a nested list and the
// length of a list. The copy must show none of them.
TEST_F(Json, CopyFieldsIsDeep) {
    AllTypes& copy = fresh();
    ASSERT_TRUE(copyFields(*full, copy));
    EXPECT_EQ(toJson(copy), toJson(*full));
    full->steps[0].tag = "changed";
    full->section.steps.clear();
    full->numbers.push_back(4);
    EXPECT_EQ(copy.steps[0].tag, "first");
    EXPECT_EQ(copy.section.steps.size(), 1u);
    EXPECT_EQ(copy.numbers.size(), 3u);
    EXPECT_EQ(copy.target.get(), target); // references still name the same object
    // Copying into an object of another class is reported by returning false, not by an exception.
    EXPECT_FALSE(copyFields(*full, *target));
}

// Records need no object table or base class to use the same functions as objects.
TEST_F(Json, PlainRecordsHaveTheSameHelpers) {
    Section section{"upper", {Step{2, true, "a"}}, Step{}};
    const json written = toJson(section);
    EXPECT_EQ(written["steps"][0]["tag"], "a");
    Section read;
    overwriteFromJsonText(read, written.dump());
    EXPECT_EQ(read, section);
    Section copied;
    copyFields(section, copied);
    EXPECT_EQ(copied, section);
    EXPECT_THROW(overwriteFromJson(read, json::parse(R"({"first": 3})")), SerializationError);
}

} // namespace
