#pragma once

#include "CorvaneTools/core/BuildHelpers/BuildTypes.h"
#include "CorvaneTools/core/BuildHelpers/Platforms.h"
#include "CorvaneTools/core/DesignPatterns/SingletonDataAsset.h"

#include <string>
#include <string_view>

namespace CorvaneTools::Core::BuildHelpers {

// The identity of a build (platform, build type, version, build number), loaded at start-up
// from the packaged resource "BuildHelpersSetting". Run-time code switches debug features by
// BuildSetting::Instance()->buildType; when the resource is missing, Instance() is none.
class BuildSetting : public DesignPatterns::SingletonDataAsset<BuildSetting> {
public:
    CLIMB_REFLECTED(BuildSetting);

    static constexpr const char* kResourceName = "BuildHelpersSetting";
    // Build-type scripting symbols are this prefix followed by the build type's name in capitals
    // ("CORVANEBUILD_DEVELOPMENT", "CORVANEBUILD_SOFTLAUNCH").
    static constexpr std::string_view SymbolPrefix = "CORVANEBUILD_";

    Platforms platform = Platforms::iOs;
    BuildTypes buildType = BuildTypes::Development;
    std::string versionNumber = "0.0.0";
    std::string buildNumber = "0";

    Platforms Platform() const { return platform; }
    BuildTypes BuildType() const { return buildType; }
    const std::string& VersionNumber() const { return versionNumber; }
    const std::string& BuildNumber() const { return buildNumber; }

    // The scripting symbol of a build type.
    static std::string BuildTypeSymbol(BuildTypes buildType);
    // Whether `symbol` is a build-type symbol (it carries the prefix); the build tooling
    // replaces these when it switches build type and leaves every other symbol alone.
    static bool IsBuildTypeSymbol(std::string_view symbol);
};

} // namespace CorvaneTools::Core::BuildHelpers
