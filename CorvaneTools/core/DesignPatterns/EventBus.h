#pragma once

#include "CorvaneTools/core/DesignPatterns/BaseEventBusAction.h"

#include <concepts>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace CorvaneTools::Core::DesignPatterns {

// The process-wide event bus: one instance per event class, made on first request and kept
// until the process ends. Main thread only.
class EventBus {
public:
    class EventBusHub {
    public:
        EventBusHub() = default;
        EventBusHub(const EventBusHub&) = delete;
        EventBusHub& operator=(const EventBusHub&) = delete;

        // The instance of E, registered first when there is none.
        template <class E>
        E& Get() {
            static_assert(std::derived_from<E, BaseEventBusAction>,
                          "events derive from EventBusAction<> or EventBusAction<T>");
            const auto found = eventBusActions.find(std::type_index(typeid(E)));
            BaseEventBusAction& action =
                found != eventBusActions.end() ? *found->second : Bind<E>();
            // Throws std::bad_cast when another class's instance sits under E's key.
            return dynamic_cast<E&>(action);
        }

    private:
        friend struct EventBusHubTestAccess;

        using Factory = std::unique_ptr<BaseEventBusAction> (*)();

        // Registers a new instance made by `make` and returns it; a class registered already
        // keeps its instance, which is returned after an error line.
        BaseEventBusAction& Bind(const std::type_info& type, Factory make);
        template <class E>
        BaseEventBusAction& Bind() {
            return Bind(typeid(E), []() -> std::unique_ptr<BaseEventBusAction> {
                return std::make_unique<E>();
            });
        }

        std::unordered_map<std::type_index, std::unique_ptr<BaseEventBusAction>> eventBusActions;
    };

    template <class E>
    static E& Get() {
        return eventBusHub().Get<E>();
    }

private:
    // Made on first use.
    static EventBusHub& eventBusHub();
};

} // namespace CorvaneTools::Core::DesignPatterns
