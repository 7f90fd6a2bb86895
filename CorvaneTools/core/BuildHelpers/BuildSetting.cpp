/*
 * Registers the build setting as a singleton data asset with its resource name and four fields,
 * and converts build types to scripting symbols.
 */
#include "CorvaneTools/core/BuildHelpers/BuildSetting.h"

#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetAttribute.h"
#include "engine/reflect/Reflect.h"

#include <cctype>

namespace CorvaneTools::Core::BuildHelpers {

using DesignPatterns::SingletonDataAssetAttribute;

CLIMB_REFLECT(BuildSetting) {
    type.base<DesignPatterns::SingletonDataAsset<BuildSetting>>()
        .typeAttr(SingletonDataAssetAttribute::kKey,
                  SingletonDataAssetAttribute(kResourceName).toValue())
        .field("platform", &BuildSetting::platform)
        .field("buildType", &BuildSetting::buildType)
        .field("versionNumber", &BuildSetting::versionNumber)
        .field("buildNumber", &BuildSetting::buildNumber);
}

std::string BuildSetting::BuildTypeSymbol(BuildTypes buildType) {
    // The symbol depends on the registered name: SoftLaunch gives "CORVANEBUILD_SOFTLAUNCH". A
    // value without a name gives the bare prefix.
    const std::string* name = engine::reflect::TypeRegistry::get<BuildTypes>().enumeratorName(
        static_cast<int>(buildType));
    std::string symbol(SymbolPrefix);
    if (name != nullptr) {
        for (char c : *name) {
            // toupper is undefined for negative values, which a plain char may hold, hence the
            // cast to unsigned char first.
            symbol += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return symbol;
}

bool BuildSetting::IsBuildTypeSymbol(std::string_view symbol) {
    return symbol.starts_with(SymbolPrefix);
}

} // namespace CorvaneTools::Core::BuildHelpers
