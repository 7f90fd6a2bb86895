/*
 * Converts between a BuildSetting and its JSON text. From and ToJson lead outwards, FromJson and
 * ApplyTo lead back. Enumerations travel as registered member names, and FromJson stores those
 * names unchecked; they are resolved only in ApplyTo.
 */
#include "CorvaneTools/core/BuildHelpers/BuildSettingJSON.h"

#include "CorvaneTools/core/BuildHelpers/BuildSetting.h"
#include "engine/reflect/Reflect.h"

#include <fmt/format.h>
#include <stdexcept>

namespace CorvaneTools::Core::BuildHelpers {

namespace {

// A value with no registered name is written as its decimal number.
template <class E>
std::string nameOf(E value) {
    const std::string* name =
        engine::reflect::TypeRegistry::get<E>().enumeratorName(static_cast<int>(value));
    return name != nullptr ? *name : std::to_string(static_cast<int>(value));
}

// The reverse lookup: field serves only the error text, so a bad name is reported along with the
// JSON key it came from.
template <class E>
E valueOf(const std::string& name, std::string_view field) {
    const engine::reflect::TypeInfo& type = engine::reflect::TypeRegistry::get<E>();
    std::optional<std::int64_t> value = type.enumeratorValue(name);
    if (!value) {
        throw std::invalid_argument(
            fmt::format("BuildSettingJSON.{}: \"{}\" is not a {}", field, name, type.name()));
    }
    return static_cast<E>(*value);
}

} // namespace

CLIMB_REFLECT(BuildSettingJSON) {
    type.field("Platform", &BuildSettingJSON::Platform)
        .field("BuildType", &BuildSettingJSON::BuildType)
        .field("VersionNumber", &BuildSettingJSON::VersionNumber)
        .field("BuildNumber", &BuildSettingJSON::BuildNumber);
}

BuildSettingJSON BuildSettingJSON::From(const BuildSetting& setting) {
    BuildSettingJSON json;
    json.Platform = nameOf(setting.platform);
    json.BuildType = nameOf(setting.buildType);
    json.VersionNumber = setting.versionNumber;
    json.BuildNumber = setting.buildNumber;
    return json;
}

void BuildSettingJSON::ApplyTo(BuildSetting& setting) const {
    // Both names are resolved before the first assignment, because either lookup may throw and
    // setting must not be left half changed.
    Platforms platform = valueOf<Platforms>(Platform, "Platform");
    BuildTypes buildType = valueOf<BuildTypes>(BuildType, "BuildType");
    setting.platform = platform;
    setting.buildType = buildType;
    setting.versionNumber = VersionNumber;
    setting.buildNumber = BuildNumber;
}

std::string BuildSettingJSON::ToJson(int indent) const {
    return engine::reflect::toJsonText(*this, indent);
}

BuildSettingJSON BuildSettingJSON::FromJson(std::string_view text) {
    // The member defaults are in place before the overwrite, which is how absent keys keep them.
    BuildSettingJSON json;
    engine::reflect::overwriteFromJsonText(json, text);
    return json;
}

} // namespace CorvaneTools::Core::BuildHelpers
