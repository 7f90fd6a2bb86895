#include "CorvaneTools/ToolkitTypes.h"

#include "CorvaneTools/remote-config/Backends.h"
#include "CorvaneTools/remote-config/EasyRemoteConfig.h"
#include "CorvaneTools/remote-config/RemoteConfig.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools {

void registerToolkitTypes() {
    engine::reflect::registerTypes<EasyRemoteConfigs::Backends, EasyRemoteConfigs::RemoteConfig,
                                   EasyRemoteConfigs::EasyRemoteConfig>();
}

} // namespace CorvaneTools
