/*
 * Checks how a store saves the state of its elements to a JSON file and restores it. Coin, a small
 * element, copies its fields into a CoinSave when the store saves and takes them back from one
 * when the store is initialised; records are matched to elements by guid. A typical test builds
 * coins and a store, calls Initialize(), changes the coins, calls Save(), then initialises again
 * or reads the file. Initialize() has to come before Save(), which otherwise refuses to write. The
 * files live in the fixture's temporary data folder.
 */
#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Element.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/ElementSaveable.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Store.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/StoreSaveable.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/datafile/DataFileError.h"
#include "engine/reflect/Reflect.h"
#include "engine/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace datastore_test {

using namespace CorvaneTools::Core::DesignPatterns::Datastores;
using engine::log::ScopedLogCapture;
using engine::log::Severity;
using engine::object::Ref;

struct CoinSave : ElementSaveable<>::ElementSave {
    CLIMB_REFLECTED(CoinSave);
    int count = 0;
    float bonus = 0.0f;
    std::string label;
};

class Coin : public ElementSaveable<CoinSave> {
public:
    CLIMB_REFLECTED(Coin);

    // A null save means that no usable record exists; the fields then keep whatever they held. The
    // call is counted either way, so tests can see that an element without a record was still
    // visited.
    void FromElementSave(const CoinSave* save) override {
        ++loads;
        hadRecord = save != nullptr;
        if (save != nullptr) {
            count = save->count;
            bonus = save->bonus;
            label = save->label;
        }
    }
    CoinSave ToElementSave() override {
        CoinSave save;
        save.count = count;
        save.bonus = bonus;
        save.label = label;
        return save;
    }

    // State that travels through CoinSave. The two members after it, loads and hadRecord, are for
    // the tests and are not saved.
    int count = 1;
    float bonus = 0.25f;
    std::string label = "default";
    int loads = 0;
    bool hadRecord = false;
};

class CoinStore : public StoreSaveable<Coin> {
public:
    CLIMB_REFLECTED(CoinStore);
};

CLIMB_REFLECT(CoinSave) {
    // The order of registration is the order of the keys in the saved text, which the file-format
    // test compares character by character.
    type.field("count", &CoinSave::count)
        .field("bonus", &CoinSave::bonus)
        .field("label", &CoinSave::label);
}
CLIMB_REFLECT(Coin) {
    // Coin's own fields are not registered, because they are stored through CoinSave. An asset
    // file or overwriteFromJson() reaches the inherited ones, such as guid and _name.
    type.base<ElementSaveable<CoinSave>>();
}
CLIMB_REFLECT(CoinStore) {
    type.base<StoreSaveable<Coin>>();
}

class DatastoreTest : public engine::testing::EngineFixture {
protected:
    // Types must be registered before a test creates an asset, sets a field by name or loads one
    // from text.
    DatastoreTest() { engine::reflect::registerTypes<CoinSave, Coin, CoinStore>(); }

    Coin& coin(const std::string& name, const std::string& guid) {
        Coin& made = world().createDataAsset<Coin>();
        // A new element starts with a random guid and the name "Unnamed"; both are replaced by
        // field name through reflection, so that tests can rely on fixed ids.
        engine::reflect::setFieldAs<std::string>(made, "guid", guid);
        engine::reflect::setFieldAs<std::string>(made, "_name", name);
        return made;
    }
    CoinStore& store(const std::string& saveName, std::vector<Coin*> coins) {
        CoinStore& made = world().createDataAsset<CoinStore>();
        made.saveName = saveName;
        // The order given is kept. It decides which element a lookup finds first and which of two
        // elements sharing a guid is written last.
        for (Coin* c : coins) {
            made.Elements().push_back(c);
        }
        return made;
    }
    std::filesystem::path saveFile(const std::string& saveName) const {
        return folder.path() / (saveName + ".save");
    }

    climb::test::TempDataFolder folder;
};

// "xxxxxxxx-xxxx-4xxx-[89ab]xxx-xxxxxxxxxxxx", lower-case hex.
bool isUuidV4(const std::string& text) {
    // The length is tested first, so the reads at 14 and 19 stay inside the text. Position 14
    // holds the version digit and position 19 the variant digit.
    if (text.size() != 36 || text[14] != '4' ||
        std::string("89ab").find(text[19]) == std::string::npos) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        // The four dash positions must hold a dash and the others a lower-case hex digit, so
        // upper-case ids fail.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

TEST_F(DatastoreTest, SavesOneRecordPerElementInTheFileFormat) {
    Coin& gold = coin("Gold", "g1");
    Coin& silver = coin("Silver", "g2");
    CoinStore& shop = store("shop", {&gold, &silver});
    shop.Initialize();
    gold.count = 7;
    gold.bonus = 0.5f;
    gold.label = "gold \"shiny\"";

    ASSERT_TRUE(shop.Save());
    // Each value is JSON text stored inside a JSON string, so quotes in a label are escaped twice:
    // "shiny" is \"shiny\" in the record and \\\"shiny\\\" in the file.
    EXPECT_EQ(
        climb::test::readFile(saveFile("shop")),
        R"({"datas":[{"guid":"g1","value":"{\"count\":7,\"bonus\":0.5,\"label\":\"gold \\\"shiny\\\"\"}"},)"
        R"({"guid":"g2","value":"{\"count\":1,\"bonus\":0.25,\"label\":\"default\"}"}]})");
    // A finished save leaves no temporary file next to the real one.
    EXPECT_FALSE(std::filesystem::exists(saveFile("shop").string() + ".tmp"));
}

TEST_F(DatastoreTest, InitialisingAgainRestoresTheSavedState) {
    Coin& gold = coin("Gold", "g1");
    Coin& silver = coin("Silver", "g2");
    CoinStore& shop = store("shop", {&gold, &silver});
    shop.Initialize();
    gold.count = 7;
    silver.label = "polished";
    shop.Save();

    // Changes made after the save are thrown away by the second Initialize(), which puts the saved
    // values back.
    gold.count = 100;
    silver.label = "changed";
    shop.Initialize();
    EXPECT_EQ(gold.count, 7);
    EXPECT_EQ(silver.label, "polished");
    EXPECT_TRUE(gold.hadRecord);

    // Another store object over the same file and fresh elements with the same ids.
    Coin& goldAgain = coin("Gold", "g1");
    Coin& silverAgain = coin("Silver", "g2");
    // The coins are listed in the opposite order to the saved one, so restoring by position
    // instead of by guid would swap their values.
    store("shop", {&silverAgain, &goldAgain}).Initialize();
    EXPECT_EQ(goldAgain.count, 7);
    EXPECT_EQ(silverAgain.label, "polished");
}

TEST_F(DatastoreTest, WithoutASaveFileEveryElementKeepsItsDefaults) {
    Coin& gold = coin("Gold", "g1");
    CoinStore& shop = store("fresh", {&gold});
    ScopedLogCapture log;
    shop.Initialize();
    // The element is still called once, with a null save, and so learns that there is nothing to
    // restore.
    EXPECT_EQ(gold.loads, 1);
    EXPECT_FALSE(gold.hadRecord);
    EXPECT_EQ(gold.count, 1);
    EXPECT_TRUE(gold.initialized);
    EXPECT_EQ(log.count(Severity::Error), 0u) << "a first launch is not an error";
    EXPECT_FALSE(std::filesystem::exists(saveFile("fresh"))) << "only Save() writes";
}

TEST_F(DatastoreTest, AnElementWithoutARecordKeepsItsDefaults) {
    Coin& gold = coin("Gold", "g1");
    CoinStore& shop = store("shop", {&gold});
    shop.Initialize();
    gold.count = 5;
    shop.Save();

    Coin& bronze = coin("Bronze", "g3");
    // 42 is neither Coin's default nor CoinSave's, so finding it afterwards proves that the field
    // was not touched.
    bronze.count = 42;
    // Bronze goes in front of gold, so the order of the elements now differs from the order of the
    // records in the file.
    shop.Elements().insert(shop.Elements().begin(), &bronze);
    shop.Initialize();
    EXPECT_FALSE(bronze.hadRecord);
    EXPECT_EQ(bronze.count, 42);
    EXPECT_EQ(gold.count, 5);

    // Records keep the order they were first written in; new ones are appended.
    shop.Save();
    const auto saved = nlohmann::json::parse(climb::test::readFile(saveFile("shop")));
    ASSERT_EQ(saved["datas"].size(), 2u);
    EXPECT_EQ(saved["datas"][0]["guid"], "g1");
    EXPECT_EQ(saved["datas"][1]["guid"], "g3");
}

TEST_F(DatastoreTest, ElementsSharingAGuidShareOneRecordAndTheLaterWins) {
    Coin& first = coin("First", "dup");
    Coin& second = coin("Second", "dup");
    CoinStore& shop = store("shop", {&first, &second});
    shop.Initialize();
    // With a shared guid, the lookup gives the element listed first.
    EXPECT_EQ(shop.GetElementByGuid("dup").get(), &first);
    first.count = 10;
    second.count = 20;
    shop.Save();

    const auto saved = nlohmann::json::parse(climb::test::readFile(saveFile("shop")));
    ASSERT_EQ(saved["datas"].size(), 1u);
    shop.Initialize();
    // Saving writes 10 for the first coin and then replaces it with 20 from the second. Both coins
    // read that one record back, so the first one's own value is lost.
    EXPECT_EQ(first.count, 20);
    EXPECT_EQ(second.count, 20);
}

TEST_F(DatastoreTest, LooksElementsUpByGuidAndName) {
    Coin& a = coin("Same", "a");
    Coin& b = coin("Same", "b");
    Coin& c = coin("Other", "c");
    CoinStore& shop = store("shop", {&a, &b, &c});
    EXPECT_EQ(shop.GetElementByGuid("b").get(), &b);
    // Names need not be unique, and the first match in list order is returned. Lookups also work
    // on a store that has not been initialised.
    EXPECT_EQ(shop.GetElementByName("Same").get(), &a);
    EXPECT_EQ(shop.GetElementByName("Other").get(), &c);
    EXPECT_FALSE(shop.GetElementByGuid("B")) << "ordinal, case-sensitive comparison";
    EXPECT_FALSE(shop.GetElementByName("missing"));
}

TEST_F(DatastoreTest, AfterInitializationRunsEachCallbackOnce) {
    Coin& gold = coin("Gold", "g1");
    CoinStore& shop = store("shop", {&gold});
    std::vector<std::string> calls;
    gold.AfterInitialization([&] { calls.push_back("queued 1"); });
    gold.AfterInitialization([&] { calls.push_back("queued 2"); });
    EXPECT_TRUE(calls.empty());

    shop.Initialize();
    EXPECT_EQ(calls, (std::vector<std::string>{"queued 1", "queued 2"}));
    // On an element that is already initialised the callback is not queued but runs inside this
    // call.
    gold.AfterInitialization([&] { calls.push_back("at once"); });
    EXPECT_EQ(calls.back(), "at once");
    shop.Initialize();
    EXPECT_EQ(calls.size(), 3u) << "queued callbacks run only at the first initialisation";
}

TEST_F(DatastoreTest, AMalformedSaveFileLogsOneErrorAndStartsFromDefaults) {
    // Covers text that does not parse (including an empty file), a top level that is not an
    // object, a datas that is not a list, an entry that is not an object, a guid that is not text
    // and a value that is an object instead of JSON text.
    const char* files[] = {
        "{not json",
        "",
        R"({"datas":[{"guid":"g1","value":"{\"count\":9}"})", // cut short
        "[1,2]",
        R"({"datas":5})",
        R"({"datas":[3]})",
        R"({"datas":[{"guid":1,"value":"{}"}]})",
        R"({"datas":[{"guid":"g1","value":{"count":9}}]})",
    };
    for (const char* text : files) {
        climb::test::writeFile(saveFile("broken"), text);
        // A new coin and store are made for each text, so nothing restored or saved in one round
        // carries over into the next.
        Coin& gold = coin("Gold", "g1");
        CoinStore& shop = store("broken", {&gold});
        ScopedLogCapture log;
        shop.Initialize();
        EXPECT_EQ(log.count(Severity::Error), 1u) << text;
        EXPECT_TRUE(log.contains(Severity::Error, saveFile("broken").string() + " is malformed"))
            << text;
        // Even the cases whose entry names g1 restore nothing: a fault in the file's structure
        // discards the whole file, unlike a fault inside one record's value.
        EXPECT_FALSE(gold.hadRecord) << text;
        EXPECT_EQ(gold.count, 1) << text;
        EXPECT_TRUE(gold.initialized) << text;

        gold.count = 3;
        // A malformed file does not block later saves; the next one replaces it with a well-formed
        // file.
        ASSERT_TRUE(shop.Save()) << text;
        EXPECT_EQ(
            nlohmann::json::parse(climb::test::readFile(saveFile("broken")))["datas"][0]["value"],
            R"({"count":3,"bonus":0.25,"label":"default"})");
    }
}

TEST_F(DatastoreTest, AnUnreadableSaveFileLogsOneError) {
    // A folder in the file's place exists but cannot be read as a file. That counts as an error,
    // while a file that does not exist is an ordinary first launch.
    std::filesystem::create_directory(saveFile("odd"));
    Coin& gold = coin("Gold", "g1");
    ScopedLogCapture log;
    store("odd", {&gold}).Initialize();
    EXPECT_EQ(log.messages(Severity::Error),
              (std::vector<std::string>{"Unable to read save file " + saveFile("odd").string() +
                                        "; starting from defaults"}));
    EXPECT_FALSE(gold.hadRecord);
}

TEST_F(DatastoreTest, ABrokenRecordOnlyCostsItsOwnElement) {
    // Four records: g1 holds text that does not parse, g2 is good but has an unknown key, g3 is
    // null, and g4 has text where a number belongs.
    climb::test::writeFile(
        saveFile("shop"),
        R"({"datas":[{"guid":"g1","value":"{broken"},{"guid":"g2","value":"{\"count\":4,\"extra\":1}"},)"
        R"({"guid":"g3","value":null},{"guid":"g4","value":"{\"count\":\"four\"}"}]})");
    Coin& broken = coin("Broken", "g1");
    Coin& good = coin("Good", "g2");
    Coin& empty = coin("Empty", "g3");
    Coin& wrongType = coin("WrongType", "g4");
    ScopedLogCapture log;
    store("shop", {&broken, &good, &empty, &wrongType}).Initialize();

    EXPECT_FALSE(broken.hadRecord);
    EXPECT_EQ(broken.count, 1);
    EXPECT_TRUE(good.hadRecord);
    EXPECT_EQ(good.count, 4);
    EXPECT_EQ(good.label, "") << "fields absent from the record take the record's defaults";
    EXPECT_FALSE(empty.hadRecord) << "a null value is no record";
    EXPECT_FALSE(wrongType.hadRecord);
    // The two errors belong to g1 and g4. The null value and the unknown key "extra" are accepted
    // without one.
    EXPECT_EQ(log.count(Severity::Error), 2u);
    EXPECT_TRUE(log.contains(Severity::Error, "Saved state of element Broken (g1) is malformed"));
    EXPECT_TRUE(log.contains(Severity::Error, "Saved state of element WrongType (g4)"));
}

TEST_F(DatastoreTest, SavingBeforeInitialisingWritesNothing) {
    Coin& gold = coin("Gold", "g1");
    CoinStore& shop = store("early", {&gold});
    ScopedLogCapture log;
    // Before the first Initialize() the elements have not taken their saved state yet, so writing
    // now could replace earlier progress with defaults.
    EXPECT_FALSE(shop.Save());
    EXPECT_EQ(log.count(Severity::Error), 1u);
    EXPECT_FALSE(std::filesystem::exists(saveFile("early")));
}

TEST_F(DatastoreTest, NewElementsAndStoresGetRandomIdentities) {
    Coin& a = world().createDataAsset<Coin>();
    Coin& b = world().createDataAsset<Coin>();
    // Fresh ids keep two new elements from sharing a record, and the random saveName further down
    // keeps two new stores from sharing a file.
    EXPECT_TRUE(isUuidV4(a.Guid())) << a.Guid();
    EXPECT_NE(a.Guid(), b.Guid());
    EXPECT_EQ(a.Name(), "Unnamed");
    CoinStore& first = world().createDataAsset<CoinStore>();
    CoinStore& second = world().createDataAsset<CoinStore>();
    EXPECT_TRUE(isUuidV4(first.saveName)) << first.saveName;
    EXPECT_NE(first.saveName, second.saveName);
}

// A random identity would differ on each run, and a saved record would never be found again. An
// asset file that leaves out the guid or saveName is therefore refused when it loads.
TEST_F(DatastoreTest, ElementsAndStoresInAssetFilesMustNameTheirIdentity) {
    using engine::assets::AssetDatabase;
    AssetDatabase assets(std::filesystem::temp_directory_path());
    const struct {
        const char* name;
        const char* text;
        const char* missing;
    } cases[] = {
        {"Coins/Gold", R"({"type": "datastore_test.Coin", "fields": {"_name": "Gold"}})", "guid"},
        {"Coins/Silver", R"({"type": "datastore_test.Coin"})", "guid"},
        {"Coins/Shop", R"({"type": "datastore_test.CoinStore", "fields": {"elements": []}})",
         "saveName"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        try {
            assets.loadText(bad.name, AssetDatabase::kDataAssetSuffix, bad.text);
            // Reached when loadText() did not throw, which fails the case.
            ADD_FAILURE() << "loaded";
        } catch (const engine::datafile::DataFileError& error) {
            EXPECT_NE(error.file().find(std::string(bad.name) + ".asset.json"), std::string::npos);
            // The path names the object that lacks the key. It is the same for Coins/Silver, whose
            // text has no fields object at all.
            EXPECT_EQ(error.jsonPath(), "$.fields");
            EXPECT_NE(error.reason().find("missing \"" + std::string(bad.missing) + "\""),
                      std::string::npos)
                << error.reason();
        }
    }
    // The same Gold text loads once a guid is given. The cast gives null if the result is not a
    // Coin, hence the check before it is used.
    auto* gold = dynamic_cast<Coin*>(assets.loadText(
        "Coins/Gold", AssetDatabase::kDataAssetSuffix,
        R"({"type": "datastore_test.Coin", "fields": {"guid": "7f0c", "_name": "Gold"}})"));
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Guid(), "7f0c");
}

TEST_F(DatastoreTest, StoredFieldsAreRegistered) {
    CorvaneTools::registerToolkitTypes();
    using engine::reflect::TypeRegistry;
    const auto* element = TypeRegistry::find("CorvaneTools.Core.DesignPatterns.Datastores.Element");
    ASSERT_NE(element, nullptr);
    const auto* base = TypeRegistry::find("CorvaneTools.Core.DesignPatterns.Datastores.Store");
    ASSERT_NE(base, nullptr);
    // Store is registered so that it can be found by name, but it is marked abstract; concrete
    // stores such as CoinStore are what assets name.
    EXPECT_TRUE(base->isAbstract());
    EXPECT_NE(TypeRegistry::find("CorvaneTools.Core.DesignPatterns.Datastores.ElementSaveable"),
              nullptr);

    Coin& loaded = world().createDataAsset<Coin>();
    // Identity fields can be overwritten by their registered names, which replaces the random guid
    // and the default name.
    engine::reflect::overwriteFromJson(loaded, nlohmann::json{{"guid", "abc"}, {"_name", "Gold"}});
    EXPECT_EQ(loaded.Guid(), "abc");
    EXPECT_EQ(loaded.Name(), "Gold");
    CoinStore& shop = world().createDataAsset<CoinStore>();
    engine::reflect::overwriteFromJson(shop, nlohmann::json{{"saveName", "shop"}});
    EXPECT_EQ(shop.saveName, "shop");
    const auto& storeType = TypeRegistry::get<CoinStore>();
    ASSERT_NE(storeType.findField("elements"), nullptr);
    // A stored initialized flag could make a freshly loaded store look ready before it has read
    // its save file.
    EXPECT_EQ(storeType.findField("initialized"), nullptr) << "runtime state is not stored";
}

} // namespace datastore_test
