#include "CorvaneTools/ToolkitTypes.h"

#include "CorvaneTools/pool/Dreskel.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Element.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/ElementSaveable.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Store.h"
#include "CorvaneTools/remote-config/Backends.h"
#include "CorvaneTools/remote-config/EasyRemoteConfig.h"
#include "CorvaneTools/remote-config/RemoteConfig.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools {

void registerToolkitTypes() {
    engine::reflect::registerTypes<Dreskel::Dreskel>();
    using namespace Core::DesignPatterns::Datastores;
    engine::reflect::registerTypes<Element, ElementSaveable<>, Store<>>();
    engine::reflect::registerTypes<EasyRemoteConfigs::Backends, EasyRemoteConfigs::RemoteConfig,
                                   EasyRemoteConfigs::EasyRemoteConfig>();
}

} // namespace CorvaneTools
