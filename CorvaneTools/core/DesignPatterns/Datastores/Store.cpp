/*
 * Registers the untyped store base as abstract under an explicit name; Store<T> registers it as
 * its base.
 */
#include "CorvaneTools/core/DesignPatterns/Datastores/Store.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Core::DesignPatterns::Datastores {

CLIMB_REFLECT(Store<>) {
    type.name("CorvaneTools.Core.DesignPatterns.Datastores.Store")
        .base<engine::core::DataAsset>()
        .abstract();
}

} // namespace CorvaneTools::Core::DesignPatterns::Datastores
