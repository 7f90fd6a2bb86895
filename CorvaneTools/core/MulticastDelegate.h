#pragma once

#include "CorvaneTools/core/Delegate.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace CorvaneTools::Core {

// An ordered list of delegates called in subscription order.
//
// The list is immutable once built: add and remove make a new one, and invoke walks the list
// it found when it began. So a handler that subscribes or unsubscribes during an invocation
// changes the next invocation, not the running one, and invoking never allocates. Copies of a
// MulticastDelegate share the list until one of them changes. A handler that throws stops the
// invocation; the exception reaches the caller.
template <class... Args>
class MulticastDelegate {
public:
    using Handler = Delegate<Args...>;

    void add(Handler handler) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back(std::move(handler));
        list_ = std::move(next);
    }

    // Removes the last occurrence of the handler; false when it is not in the list.
    bool remove(const Handler& handler) {
        if (!list_) {
            return false;
        }
        const auto found = std::find(list_->rbegin(), list_->rend(), handler);
        if (found == list_->rend()) {
            return false;
        }
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + (std::distance(found, list_->rend()) - 1));
        list_ = next->empty() ? nullptr : std::move(next);
        return true;
    }

    void clear() { list_.reset(); }

    bool empty() const { return !list_; }
    std::size_t size() const { return list_ ? list_->size() : 0; }

    // Calls every handler in order; nothing when there is none.
    void invoke(Args... args) const {
        const std::shared_ptr<const List> running = list_;
        if (!running) {
            return;
        }
        for (const Handler& handler : *running) {
            handler(args...);
        }
    }

    MulticastDelegate& operator+=(Handler handler) {
        add(std::move(handler));
        return *this;
    }
    MulticastDelegate& operator-=(const Handler& handler) {
        remove(handler);
        return *this;
    }

private:
    using List = std::vector<Handler>;
    // Null when empty.
    std::shared_ptr<const List> list_;
};

} // namespace CorvaneTools::Core
