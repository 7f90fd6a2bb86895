/*
 * Recognises a marked method by the attribute's name alone; a value on it is ignored.
 */
#include "CorvaneTools/remote-config/OnRemoteConfigsUpdatedAttribute.h"

#include "engine/reflect/MethodInfo.h"

namespace CorvaneTools::EasyRemoteConfigs {

bool OnRemoteConfigsUpdatedAttribute::IsOn(const engine::reflect::MethodInfo& method) {
    return method.hasAttribute(kName);
}

} // namespace CorvaneTools::EasyRemoteConfigs
