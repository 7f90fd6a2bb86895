/*
 * Checks a single RemoteConfig entry without an engine or service: how its type name and starting
 * text come from a reflected static field, and what SetValue does to that field, the stored text
 * and the log. Fields are looked up by name in the type registry, so the fixture registers the
 * types before any lookup. The fields are static, so they are reset around each test and again
 * inside the loops that write them.
 */
#include "CorvaneTools/remote-config/RemoteConfig.h"

#include "engine/log/LogCapture.h"
#include "engine/reflect/Reflect.h"
#include "tests/CorvaneTools/remote-config/RemoteTestHolder.h"

#include <fmt/format.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace CorvaneTools::EasyRemoteConfigs {
namespace {

using test::RemoteTestHolder;

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest() {
        RemoteTestHolder::registerTypes();
        RemoteTestHolder::reset();
    }
    ~RemoteConfigTest() override { RemoteTestHolder::reset(); }

    static const engine::reflect::FieldInfo& fieldOf(const char* name) {
        const auto* field =
            engine::reflect::TypeRegistry::get<RemoteTestHolder>().findStaticField(name);
        // Turns a misspelt field name into a failure that shows the name, instead of a null
        // dereference below.
        if (field == nullptr) {
            throw std::logic_error(name);
        }
        return *field;
    }
    // The starting text is taken from the field at this moment, so a test that wants another value
    // must set the field first.
    static RemoteConfig configFor(const char* fieldName) {
        const auto& field = fieldOf(fieldName);
        return RemoteConfig("key", "", &field, RemoteConfig::currentText(field));
    }
};

TEST_F(RemoteConfigTest, TypeAndInitialValueComeFromTheField) {
    // Moves Hard off its default, so "True" proves that the text is read from the live field.
    RemoteTestHolder::Hard = true;
    const struct {
        const char* field;
        const char* type;
        const char* value;
    } cases[] = {
        {"Mode", "String", "A"},  {"Speed", "Float", "1.5"},     {"Lives", "Int", "3"},
        {"Hard", "Bool", "True"}, {"Precise", "Double", "0.25"},
    };
    for (const auto& c : cases) {
        const RemoteConfig config = configFor(c.field);
        EXPECT_EQ(config.Type(), c.type) << c.field;
        EXPECT_EQ(config.Value(), c.value) << c.field;
        // Compares addresses: the entry points at the registry's own description of the field.
        EXPECT_EQ(config.Field(), &fieldOf(c.field));
    }
    // An entry built without a field has no type to report, so its type text is empty too.
    const RemoteConfig blank;
    EXPECT_EQ(blank.Key(), "");
    EXPECT_EQ(blank.Type(), "");
    EXPECT_EQ(blank.Value(), "");
}

TEST_F(RemoteConfigTest, SetValueWritesWhatParsesAndKeepsTheRest) {
    // Numbers and booleans ignore surrounding spaces, while strings take the text exactly, so "
    // 2.5 " becomes 2.5 but " spaced out " keeps its spaces. An empty text is a valid string but
    // not a valid number.
    const struct {
        const char* field;
        const char* text;
        std::function<bool()> fieldIsAsExpected;
    } cases[] = {
        {"Speed", "1,234.5e-1",
         [] {
             return RemoteTestHolder::Speed == 123.45f;
         }},
        {"Speed", " 2.5 ",
         [] {
             return RemoteTestHolder::Speed == 2.5f;
         }},
        {"Speed", "very fast",
         [] {
             return RemoteTestHolder::Speed == 1.5f;
         }},
        {"Speed", "",
         [] {
             return RemoteTestHolder::Speed == 1.5f;
         }},
        {"Lives", "5",
         [] {
             return RemoteTestHolder::Lives == 5;
         }},
        {"Lives", "-1",
         [] {
             return RemoteTestHolder::Lives == -1;
         }},
        {"Lives", "5.5",
         [] {
             // "5.5" is refused outright, not cut down to 5, so the default 3 remains.
             return RemoteTestHolder::Lives == 3;
         }},
        {"Lives", "lots",
         [] {
             return RemoteTestHolder::Lives == 3;
         }},
        {"Hard", "true",
         [] {
             return RemoteTestHolder::Hard;
         }},
        {"Hard", "TRUE",
         [] {
             return RemoteTestHolder::Hard;
         }},
        {"Hard", "1",
         [] {
             // Only the words true and false count, in any letter case. "1" leaves Hard at its
             // default of false.
             return !RemoteTestHolder::Hard;
         }},
        {"Mode", "B",
         [] {
             return RemoteTestHolder::Mode == "B";
         }},
        {"Mode", "",
         [] {
             return RemoteTestHolder::Mode.empty();
         }},
        {"Mode", " spaced out ",
         [] {
             return RemoteTestHolder::Mode == " spaced out ";
         }},
        {"Precise", "0.5",
         [] {
             // "0.5" is a well-formed number, yet a double field is not written at all and keeps
             // 0.25.
             return RemoteTestHolder::Precise == 0.25;
         }},
    };
    for (const auto& c : cases) {
        // "Unchanged" is judged against the defaults, so they must be restored before each case,
        // and before configFor reads the field.
        RemoteTestHolder::reset();
        RemoteConfig config = configFor(c.field);
        config.SetValue(c.text);
        EXPECT_TRUE(c.fieldIsAsExpected()) << c.field << " <- \"" << c.text << '"';
        EXPECT_EQ(config.Value(), c.text) << "the text is kept even when it does not parse";
    }
}

TEST_F(RemoteConfigTest, AValueThatDoesNotFitItsFieldIsLoggedOnce) {
    // Covers values out of range as well as malformed ones: 1e999 exceeds a float and 99999999999
    // exceeds the int maximum of 2147483647. The Double row warns for its type, whatever the text.
    const struct {
        const char* field;
        const char* text;
        const char* type;
    } cases[] = {
        {"Speed", "1e999", "Float"},     {"Speed", "very fast", "Float"},
        {"Lives", "99999999999", "Int"}, {"Lives", "5.5", "Int"},
        {"Hard", "1", "Bool"},           {"Precise", "0.5", "Double"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RemoteTestHolder::reset();
        RemoteConfig config = configFor(c.field);
        // Created anew for each case, so it holds that case's messages only.
        engine::log::ScopedLogCapture log;
        config.SetValue(c.text);
        // Comparing the whole list also proves that there is exactly one warning. The word "key"
        // in it is the key that configFor gives every entry.
        EXPECT_EQ(log.messages(engine::log::Severity::Warning),
                  (std::vector<std::string>{fmt::format(
                      "[EasyRemoteConfig] key -> {}: does not fit the {} field {}; it keeps its "
                      "value",
                      c.text, c.type, c.field)}));
    }
    RemoteConfig fits = configFor("Speed");
    engine::log::ScopedLogCapture log;
    fits.SetValue("2.5");
    // A value that fits logs nothing at any severity.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(RemoteConfigTest, ADebugEntryWithoutAFieldOnlyStoresTheText) {
    RemoteConfig entry;
    // The key names a marked field on purpose: SetValue writes through the field pointer and does
    // not look the key up, so Mode stays "A".
    entry.key = "Mode";
    entry.SetValue("B");
    EXPECT_EQ(entry.Value(), "B");
    EXPECT_EQ(RemoteTestHolder::Mode, "A");
}

} // namespace
} // namespace CorvaneTools::EasyRemoteConfigs
