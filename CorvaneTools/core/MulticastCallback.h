#pragma once

#include "engine/device/CallbackList.h"

#include <functional>

namespace CorvaneTools::Core {

// A list of handlers called in subscription order. Handlers may add or remove handlers while
// the list runs (removed ones are skipped at once, added ones first run on the next call).
// Invoking an empty list does nothing, and a steady list is invoked without allocating.
template <class... Args>
class MulticastCallback {
public:
    using Handler = std::function<void(Args...)>;
    using Id = engine::device::SubscriptionId;

    // Returns an id for remove(); 0 is never handed out.
    Id add(Handler handler) {
        if (!handler) {
            return 0;
        }
        return handlers_.add(++lastId_, std::move(handler));
    }
    // Whether the handler was subscribed.
    bool remove(Id id) { return id != 0 && handlers_.remove(id); }
    void clear() { handlers_.clear(); }

    bool empty() const { return handlers_.size() == 0; }
    std::size_t size() const { return handlers_.size(); }

    // Calls every handler, only when there is at least one.
    void invoke(Args... args) {
        if (!empty()) {
            handlers_.invoke(args...);
        }
    }

private:
    engine::device::CallbackList<Args...> handlers_;
    Id lastId_ = 0;
};

} // namespace CorvaneTools::Core
