/*
 * Checks the build settings as a singleton asset loaded from packaged resources, as a JSON form
 * applied to such an asset and read back, and through the symbols that stand for build types and
 * classes. The resource tests point the engine at an asset root and call loadAll(), after which
 * Instance() gives the asset or nothing. The JSON tests go from text to BuildSettingJSON to
 * BuildSetting, and a failure on the way must leave the asset as it was. Toolkit types are
 * registered first, since resources name their type as text.
 */
#include "CorvaneTools/core/BuildHelpers/BuildSetting.h"

#include "CorvaneTools/ToolkitTypes.h"
#include "CorvaneTools/core/BuildHelpers/BuildSettingJSON.h"
#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolAttribute.h"
#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolManaged.h"
#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetBase.h"
#include "engine/assets/Resources.h"
#include "engine/log/LogCapture.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/SerializationError.h"
#include "engine/support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace CorvaneTools::Core::BuildHelpers;
using CorvaneTools::Core::DesignPatterns::SingletonDataAssetBase;

class BuildSettingTest : public engine::testing::EngineFixture {
protected:
    // Runs before each test, so registerToolkitTypes() has to accept repeated calls in one
    // process.
    void SetUp() override { CorvaneTools::registerToolkitTypes(); }

    // An asset root holding only the given packaged resources.
    std::filesystem::path
    resourceRoot(std::initializer_list<std::pair<const char*, const char*>> files) {
        // The folder carries the name of the running test, so two tests do not see each other's
        // resources.
        std::filesystem::path root =
            std::filesystem::path(CLIMB_TEST_BINARY_DIR) / "build-setting-test" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Files from an earlier run must go first, or a test that expects a missing resource could
        // find an old one.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Resources");
        for (auto [name, text] : files) {
            // The name "BuildHelpersSetting" gives Resources/BuildHelpersSetting.asset.json. The
            // stream is a temporary, so it is flushed and closed at the end of this statement and
            // the file is complete before the engine reads it.
            std::ofstream(root / "Resources" / (std::string(name) + ".asset.json")) << text;
        }
        return root;
    }
};

TEST_F(BuildSettingTest, PackagedDefaultsAreADevelopmentBuild) {
    // Reads the real assets of the source tree, so a change to the packaged build settings has to
    // be repeated in the values below.
    engine_.useAssets(std::filesystem::path(CLIMB_SOURCE_DIR) / "assets");
    SingletonDataAssetBase::loadAll();
    engine::object::Ref<BuildSetting> setting = BuildSetting::Instance();
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->BuildType(), BuildTypes::Development);
    EXPECT_EQ(setting->Platform(), Platforms::Android);
    EXPECT_EQ(setting->VersionNumber(), "0.1.0");
    EXPECT_EQ(setting->BuildNumber(), "1");
    EXPECT_TRUE(ScriptingSymbolManaged::Instance());
}

TEST_F(BuildSettingTest, FieldsComeFromTheResourceByNameOrNumber) {
    engine_.useAssets(resourceRoot({{"BuildHelpersSetting", R"({
        "type": "CorvaneTools.Core.BuildHelpers.BuildSetting",
        "fields": {"platform": "iOs", "buildType": 1, "versionNumber": "2.3.4"}})"}}));
    SingletonDataAssetBase::loadAll();
    engine::object::Ref<BuildSetting> setting = BuildSetting::Instance();
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->platform, Platforms::iOs);
    // The resource gives the platform by name and the build type by number; 1 is read as UA.
    EXPECT_EQ(setting->buildType, BuildTypes::UA);
    EXPECT_EQ(setting->versionNumber, "2.3.4");
    EXPECT_EQ(setting->buildNumber, "0") << "absent fields keep their defaults";
    // One singleton without a resource does not keep loadAll() from loading the others.
    EXPECT_FALSE(ScriptingSymbolManaged::Instance()) << "its resource is missing";
}

TEST_F(BuildSettingTest, MissingOrBrokenResourceLeavesInstanceNone) {
    engine_.useAssets(resourceRoot({}));
    SingletonDataAssetBase::loadAll();
    EXPECT_FALSE(BuildSetting::Instance());

    // Capturing starts after the missing-resource half, so the test says nothing about what that
    // half logs.
    engine::log::ScopedLogCapture log;
    engine_.useAssets(resourceRoot({{"BuildHelpersSetting", R"({
        "type": "CorvaneTools.Core.BuildHelpers.BuildSetting",
        "fields": {"buildType": "Nightly"}})"}}));
    SingletonDataAssetBase::loadAll();
    // An unknown enum name rejects the whole asset; it does not fall back to the default build
    // type.
    EXPECT_FALSE(BuildSetting::Instance());
    EXPECT_TRUE(log.contains(engine::log::Severity::Error, "BuildHelpersSetting"));
}

TEST_F(BuildSettingTest, BuildTypeSymbolsCarryThePrefix) {
    struct Case {
        BuildTypes type;
        const char* symbol;
    };
    for (Case c : {Case{BuildTypes::Development, "CORVANEBUILD_DEVELOPMENT"},
                   Case{BuildTypes::UA, "CORVANEBUILD_UA"},
                   Case{BuildTypes::SoftLaunch, "CORVANEBUILD_SOFTLAUNCH"},
                   Case{BuildTypes::Launch, "CORVANEBUILD_LAUNCH"}}) {
        EXPECT_EQ(BuildSetting::BuildTypeSymbol(c.type), c.symbol);
        EXPECT_TRUE(BuildSetting::IsBuildTypeSymbol(c.symbol));
    }
    EXPECT_EQ(BuildSetting::SymbolPrefix, "CORVANEBUILD_");
    // Sharing the start "CORVANE" is not enough, and the next check shows that the prefix is
    // compared case-sensitively.
    EXPECT_FALSE(BuildSetting::IsBuildTypeSymbol("CORVANECORE"));
    EXPECT_FALSE(BuildSetting::IsBuildTypeSymbol("corvanebuild_UA"));
}

TEST(BuildSettingJSONTest, DefaultsAndKeys) {
    CorvaneTools::registerToolkitTypes();
    // The text is parsed before the comparison, so key order and spacing in the written form do
    // not matter.
    nlohmann::json written = nlohmann::json::parse(BuildSettingJSON{}.ToJson());
    EXPECT_EQ(written, nlohmann::json::parse(R"({"Platform": "iOs", "BuildType": "Development",
                                                 "VersionNumber": "0.0.0", "BuildNumber": "0"})"));
}

TEST_F(BuildSettingTest, JsonFormRoundTripsThroughTheAsset) {
    // An asset made directly in the world starts from the defaults in code and needs no resource
    // file.
    BuildSetting& setting = world().createDataAsset<BuildSetting>();
    BuildSettingJSON::FromJson(R"({"Platform": "Android", "BuildType": "SoftLaunch",
                                   "VersionNumber": "1.4.0", "BuildNumber": "27"})")
        .ApplyTo(setting);
    EXPECT_EQ(setting.platform, Platforms::Android);
    EXPECT_EQ(setting.buildType, BuildTypes::SoftLaunch);
    EXPECT_EQ(setting.versionNumber, "1.4.0");
    EXPECT_EQ(setting.buildNumber, "27");

    BuildSettingJSON back = BuildSettingJSON::From(setting);
    // Enum values are written as their names, in the same spelling that ApplyTo() accepts.
    EXPECT_EQ(back.Platform, "Android");
    EXPECT_EQ(back.BuildType, "SoftLaunch");
    EXPECT_EQ(nlohmann::json::parse(back.ToJson())["BuildNumber"], "27");

    // Absent keys keep their defaults.
    BuildSettingJSON partial = BuildSettingJSON::FromJson(R"({"BuildType": "Launch"})");
    EXPECT_EQ(partial.BuildType, "Launch");
    EXPECT_EQ(partial.Platform, "iOs");
}

TEST_F(BuildSettingTest, JsonFormErrors) {
    EXPECT_THROW(BuildSettingJSON::FromJson("{not json"), engine::reflect::SerializationError);
    // The build number is text, and a JSON number is refused, not converted.
    EXPECT_THROW(BuildSettingJSON::FromJson(R"({"BuildNumber": 3})"),
                 engine::reflect::SerializationError);

    BuildSetting& setting = world().createDataAsset<BuildSetting>();
    // Neither text below has a VersionNumber, so the form holds its default "0.0.0". If ApplyTo()
    // wrote fields before checking both enum names, this 9.9.9 would be replaced.
    setting.versionNumber = "9.9.9";
    // Names must match exactly: the trailing space in "UA " is enough to refuse it.
    for (const char* text : {R"({"Platform": "Windows"})", R"({"BuildType": "UA "})"}) {
        EXPECT_THROW(BuildSettingJSON::FromJson(text).ApplyTo(setting), std::invalid_argument)
            << text;
        EXPECT_EQ(setting.versionNumber, "9.9.9") << "nothing applied";
        EXPECT_EQ(setting.platform, Platforms::iOs);
    }
}

TEST(ScriptingSymbolAttributeTest, ClassesCarryTheirSymbol) {
    CorvaneTools::registerToolkitTypes();
    const auto& ownType = engine::reflect::TypeRegistry::get<ScriptingSymbolAttribute>();
    std::optional<ScriptingSymbolAttribute> own = ScriptingSymbolAttribute::of(ownType);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Value(), "CORVANECORE");
    // A class without a symbol gives an empty optional, not an empty symbol.
    EXPECT_FALSE(ScriptingSymbolAttribute::of(engine::reflect::TypeRegistry::get<BuildSetting>()));

    // Looks the type up by its registered name, so the test needs no header for the class. An
    // unknown name gives null, hence the check before it is dereferenced.
    const engine::reflect::TypeInfo* remote =
        engine::reflect::TypeRegistry::find("CorvaneTools.EasyRemoteConfigs.EasyRemoteConfig");
    ASSERT_NE(remote, nullptr);
    std::optional<ScriptingSymbolAttribute> remoteSymbol = ScriptingSymbolAttribute::of(*remote);
    ASSERT_TRUE(remoteSymbol);
    EXPECT_EQ(remoteSymbol->Value(), "EASYREMOTECONFIG");
}

} // namespace
