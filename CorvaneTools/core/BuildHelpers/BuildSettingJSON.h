#pragma once

#include "engine/reflect/Reflected.h"

#include <string>
#include <string_view>

namespace CorvaneTools::Core::BuildHelpers {

class BuildSetting;

// The JSON form of a build setting, exchanged with build tooling:
//     {"Platform": "iOs", "BuildType": "Development", "VersionNumber": "0.0.0",
//      "BuildNumber": "0"}
// Enumeration values are written by member name.
struct BuildSettingJSON {
    CLIMB_REFLECTED(BuildSettingJSON);

    std::string Platform = "iOs";
    std::string BuildType = "Development";
    std::string VersionNumber = "0.0.0";
    std::string BuildNumber = "0";

    static BuildSettingJSON From(const BuildSetting& setting);
    // Writes these values into `setting`; an unknown platform or build type name throws
    // std::invalid_argument and leaves `setting` unchanged.
    void ApplyTo(BuildSetting& setting) const;

    std::string ToJson(int indent = 2) const;
    // Keys absent from `text` keep their defaults; malformed text throws
    // engine::reflect::SerializationError.
    static BuildSettingJSON FromJson(std::string_view text);
};

} // namespace CorvaneTools::Core::BuildHelpers
