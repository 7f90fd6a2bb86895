#pragma once

namespace CorvaneTools::Core::BuildHelpers {

// Marks a build-tooling method that sets up the build setting asset, as a method attribute in
// the type registry: .method("Setup", &Tool::Setup).attr(SetupBuildSettingAttribute::kKey).
struct SetupBuildSettingAttribute {
    static constexpr const char* kKey = "SetupBuildSettingAttribute";
};

} // namespace CorvaneTools::Core::BuildHelpers
