#pragma once

#include "engine/reflect/TypeBuilder.h"

namespace engine::reflect {
class MethodInfo;
}

namespace CorvaneTools::EasyRemoteConfigs {

// Marks a static operation without parameters as a reaction to newly arrived remote values:
// the member attribute kName (no value) on a staticMethod() declaration.
class OnRemoteConfigsUpdatedAttribute {
public:
    static constexpr const char* kName = "OnRemoteConfigsUpdated";

    static bool IsOn(const engine::reflect::MethodInfo& method);

    template <class T>
    static engine::reflect::TypeBuilder<T>& mark(engine::reflect::TypeBuilder<T>& type) {
        return type.attr(kName);
    }
};

} // namespace CorvaneTools::EasyRemoteConfigs
