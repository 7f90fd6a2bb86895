#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::device {

// Identifies one subscription; 0 is never handed out.
using SubscriptionId = std::uint64_t;

// An ordered list of callbacks. Handlers may subscribe or unsubscribe (themselves or others)
// while the list is being invoked: removed handlers are skipped at once, handlers added during
// an invocation first run on the next one.
template <typename... Args>
class CallbackList {
public:
    using Handler = std::function<void(Args...)>;

    SubscriptionId add(SubscriptionId id, Handler handler) {
        entries_.push_back(Entry{id, std::move(handler)});
        return id;
    }

    // Returns whether the id belonged to this list.
    bool remove(SubscriptionId id) {
        for (auto& entry : entries_) {
            if (entry.id == id && entry.handler) {
                entry.handler = nullptr; // compacted once no invocation is running
                compactIfIdle();
                return true;
            }
        }
        return false;
    }

    void invoke(Args... args) {
        ++depth_;
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copy: the handler may unsubscribe itself, which clears the stored function.
            if (Handler handler = entries_[i].handler) {
                handler(args...);
            }
        }
        --depth_;
        compactIfIdle();
    }

    std::size_t size() const {
        std::size_t live = 0;
        for (const auto& entry : entries_) {
            live += entry.handler ? 1 : 0;
        }
        return live;
    }

    void clear() {
        for (auto& entry : entries_) {
            entry.handler = nullptr;
        }
        compactIfIdle();
    }

private:
    struct Entry {
        SubscriptionId id;
        Handler handler;
    };

    void compactIfIdle() {
        if (depth_ == 0) {
            std::erase_if(entries_, [](const Entry& entry) { return !entry.handler; });
        }
    }

    std::vector<Entry> entries_;
    int depth_ = 0;
};

} // namespace engine::device
