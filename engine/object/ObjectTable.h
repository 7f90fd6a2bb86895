#pragma once

#include "engine/object/Object.h"

#include <memory>
#include <vector>

namespace engine::object {

// Owns every live Object and resolves ids to them. One table is current at a time (the running
// engine's); Refs resolve through it.
class ObjectTable {
public:
    ObjectTable();
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    // Takes ownership and assigns the object its id.
    template <class T>
    T* adopt(std::unique_ptr<T> object) {
        T* raw = object.get();
        adoptObject(std::unique_ptr<Object>(std::move(object)));
        return raw;
    }

    Object* resolve(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) {
            return nullptr;
        }
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object.get() : nullptr;
    }

    // Deletes the object now; its id stops resolving.
    void release(ObjectId id);

    std::size_t liveCount() const { return liveCount_; }

    static ObjectTable* current() { return current_; }
    static void setCurrent(ObjectTable* table) { current_ = table; }

    // Resolves through the current table; none when no table is current.
    static Object* resolveCurrent(ObjectId id) {
        return current_ ? current_->resolve(id) : nullptr;
    }

private:
    struct Slot {
        std::unique_ptr<Object> object;
        std::uint32_t generation = 1;
    };

    void adoptObject(std::unique_ptr<Object> object);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t liveCount_ = 0;
    static inline ObjectTable* current_ = nullptr;
};

} // namespace engine::object
