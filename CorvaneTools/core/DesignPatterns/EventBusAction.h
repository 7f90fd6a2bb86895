#pragma once

#include "CorvaneTools/core/DesignPatterns/BaseEventBusAction.h"
#include "CorvaneTools/core/MulticastDelegate.h"

#include <utility>

namespace CorvaneTools::Core::DesignPatterns {

// An event of the bus: `EventBusAction<>` carries no payload, `EventBusAction<T>` one value.
// Declare an event by deriving a class and reach its single instance through EventBus::Get:
//
//   class LevelWon : public EventBusAction<int> {};
//   EventBus::Get<LevelWon>().AddListener([](int level) { ... });
//   EventBus::Get<LevelWon>().Invoke(3);
template <class... T>
class EventBusAction : public BaseEventBusAction {
    static_assert(sizeof...(T) <= 1, "an event carries at most one payload value");

public:
    using Handler = Delegate<T...>;

    // The listeners, in the order they were added.
    MulticastDelegate<T...> callback;

    void AddListener(Handler handler) { callback.add(std::move(handler)); }
    // Removes the last occurrence of the handler (see Delegate for what counts as the same).
    void RemoveListener(const Handler& handler) { callback.remove(handler); }
    void RemoveAllListener() { callback.clear(); }
    // Calls every listener in order; a listener that throws stops the rest and the exception
    // reaches the caller.
    void Invoke(T... value) { callback.invoke(value...); }

protected:
    EventBusAction() = default;
};

} // namespace CorvaneTools::Core::DesignPatterns
