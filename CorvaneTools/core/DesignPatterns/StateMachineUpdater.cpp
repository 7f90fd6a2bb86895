/*
 * Registers StateMachineUpdater beneath its auto-initialize base, through which createAll() finds
 * it at start-up.
 */
#include "CorvaneTools/core/DesignPatterns/StateMachineUpdater.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Core::DesignPatterns {

CLIMB_REFLECT(StateMachineUpdater) {
    type.base<SingletonAutoInitialize<StateMachineUpdater>>();
}

} // namespace CorvaneTools::Core::DesignPatterns
