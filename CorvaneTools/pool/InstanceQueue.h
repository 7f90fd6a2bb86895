#pragma once

#include "engine/core/SceneObject.h"
#include "engine/object/Ref.h"

#include <cstddef>
#include <vector>

namespace CorvaneTools::Dreskel {

// First-in-first-out queue of pooled scene objects on a ring buffer: once its capacity has
// grown to the pool's size, queueing and dequeueing allocate nothing.
class InstanceQueue {
public:
    using Item = engine::object::Ref<engine::core::SceneObject>;

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }

    void push(Item item) {
        if (count_ == items_.size()) {
            grow();
        }
        items_[(head_ + count_) % items_.size()] = item;
        ++count_;
    }

    // The oldest entry; the queue must not be empty.
    Item pop() {
        Item item = items_[head_];
        items_[head_].reset();
        head_ = (head_ + 1) % items_.size();
        --count_;
        return item;
    }

    // Entries whose object still exists.
    std::size_t liveCount() const {
        std::size_t live = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            live += items_[(head_ + i) % items_.size()] ? 1 : 0;
        }
        return live;
    }

    // Oldest first.
    template <class F>
    void forEach(F&& visit) const {
        for (std::size_t i = 0; i < count_; ++i) {
            visit(items_[(head_ + i) % items_.size()]);
        }
    }

private:
    void grow() {
        std::vector<Item> larger(items_.empty() ? 8 : items_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) {
            larger[i] = items_[(head_ + i) % items_.size()];
        }
        items_ = std::move(larger);
        head_ = 0;
    }

    std::vector<Item> items_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

} // namespace CorvaneTools::Dreskel
