#pragma once

namespace CorvaneTools::Core::BuildHelpers {

// Marks a build-tooling method that sets up the build setting from its JSON form, as a method
// attribute in the type registry: .method("Setup", &Tool::Setup).attr(
// SetupBuildSettingJSONAttribute::kKey).
struct SetupBuildSettingJSONAttribute {
    static constexpr const char* kKey = "SetupBuildSettingJSONAttribute";
};

} // namespace CorvaneTools::Core::BuildHelpers
