/*
 * Holds the single hub and the registration step that Get falls back on when an event class has no
 * instance yet.
 */
#include "CorvaneTools/core/DesignPatterns/EventBus.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace CorvaneTools::Core::DesignPatterns {

BaseEventBusAction& EventBus::EventBusHub::Bind(const std::type_info& type, Factory make) {
    const std::type_index key(type);
    if (const auto found = eventBusActions.find(key); found != eventBusActions.end()) {
        engine::log::Log::error("EventBusAction already registered for type {}",
                                engine::reflect::detail::defaultTypeName(type));
        return *found->second;
    }
    // The map owns each instance through a pointer, so returned references stay valid when it
    // rehashes.
    return *eventBusActions.emplace(key, make()).first->second;
}

EventBus::EventBusHub& EventBus::eventBusHub() {
    static EventBusHub hub;
    return hub;
}

} // namespace CorvaneTools::Core::DesignPatterns
