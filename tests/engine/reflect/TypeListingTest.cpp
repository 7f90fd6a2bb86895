/*
 * Tests the plain-text listing of reflected types. One test prints a single object type and
 * compares the complete text, which pins field order, column alignment, default values and
 * attribute notes. The other registers several types, prints the whole registry and searches the
 * text for the parts that belong to them.
 */
#include "engine/reflect/TypeListing.h"

#include "engine/object/Ref.h"
#include "engine/reflect/EditorEvent.h"
#include "engine/reflect/Reflect.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::reflect;

namespace {

// The listing prints the numeric values, and the gap before 2 shows that they are not just
// positions.
enum class Danger { None = 0, Spikes = 2 };
CLIMB_REFLECT_EXTERNAL(Danger) {
    type.name("ListingTest.Danger")
        .enumerator("None", Danger::None)
        .enumerator("Spikes", Danger::Spikes);
}

struct Rung {
    CLIMB_REFLECTED(Rung) { type.name("ListingTest.Rung").field("height", &Rung::height); }
    float height = 0.5f;
};

// The order of registration is the order of the rows, and the initial member values are the
// defaults shown, so a change to either changes the expected text.
struct Probe : object::Object {
    CLIMB_REFLECTED(Probe) {
        // Each attr call belongs to the field before it: the range goes to interval and the
        // required mark to id.
        type.name("ListingTest.Probe")
            .field("interval", &Probe::interval)
            .attr("range", Range{0.5f, 4})
            .field("count", &Probe::count)
            .field("mask", &Probe::mask)
            .field("id", &Probe::id)
            .attr(std::string(FieldInfo::kRequiredAttribute))
            .field("danger", &Probe::danger)
            .field("rungs", &Probe::rungs)
            .field("lookup", &Probe::lookup)
            .field("best", &Probe::best)
            .field("next", &Probe::next)
            .field("onFired", &Probe::onFired);
    }
    float interval = 2;
    int count = 3;
    // Must be listed as the number 7, although streaming a uint8_t directly would print a
    // character.
    std::uint8_t mask = 7;
    std::string id = "probe";
    Danger danger = Danger::Spikes;
    std::vector<Rung> rungs{Rung{}};
    std::map<std::string, int> lookup;
    std::optional<double> best;
    object::Ref<Probe> next;
    EditorEvent<float, bool> onFired;
};

struct AbstractProbe : object::Object {
    CLIMB_REFLECTED(AbstractProbe) {
        type.name("ListingTest.AbstractProbe").abstract().field("speed", &AbstractProbe::speed);
    }
    float speed = 1;
};

TEST(TypeListing, ShowsEachFieldWithItsTypeAndDefault) {
    std::ostringstream out;
    // Columns are padded to their longest entry plus two spaces. "EditorEvent<float, bool>" has 24
    // characters, so the defaults start 26 after the type column does; a longer type name would
    // shift every row.
    TypeListing::writeType(out, TypeRegistry::get<Probe>());
    EXPECT_EQ(out.str(), "ListingTest.Probe (object, base engine.core.Object)\n"
                         "    interval  float                     2.0  range 0.5..4\n"
                         "    count     int                       3\n"
                         "    mask      uint8                     7\n"
                         "    id        string                    \"probe\"  required\n"
                         "    danger    ListingTest.Danger        \"Spikes\"\n"
                         "    rungs     list<ListingTest.Rung>    [{\"height\":0.5}]\n"
                         "    lookup    map<string, int>          {}\n"
                         "    best      optional<double>          null\n"
                         "    next      Ref<ListingTest.Probe>    null\n"
                         "    onFired   EditorEvent<float, bool>  {\"calls\":[]}\n");
}

TEST(TypeListing, ListsEveryRegisteredTypeByNameWithEnumeratorsAndAbstractClasses) {
    registerTypes<Probe, AbstractProbe, Rung, Danger>();
    std::ostringstream out;
    TypeListing::write(out);
    // Searched in pieces rather than compared whole, because the registry is shared and may hold
    // types registered by other tests.
    const std::string text = out.str();
    EXPECT_NE(text.find("ListingTest.Danger (enum)\n    None = 0\n    Spikes = 2\n"),
              std::string::npos)
        << text;
    // The line break right after "float" matters: an abstract class lists no default, even though
    // speed is initialized to 1.
    EXPECT_NE(text.find("ListingTest.AbstractProbe (abstract object, base engine.core.Object)\n"
                        "    speed  float\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("ListingTest.Rung (record)\n    height  float  0.5\n"), std::string::npos);
    // AbstractProbe is registered after Probe but must come first, which shows that the output is
    // sorted by name.
    EXPECT_LT(text.find("ListingTest.AbstractProbe"), text.find("ListingTest.Probe"));
}

} // namespace
