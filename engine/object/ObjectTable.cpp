#include "engine/object/ObjectTable.h"

namespace engine::object {

ObjectTable::ObjectTable() {
    slots_.emplace_back();
}

ObjectTable::~ObjectTable() {
    if (current_ == this) {
        current_ = nullptr;
    }
    // Objects may look each other up from their destructors: clear slots one by one so that a
    // lookup during teardown sees only what is still alive.
    for (auto& slot : slots_) {
        std::unique_ptr<Object> doomed = std::move(slot.object);
        ++slot.generation;
        doomed.reset();
    }
}

void ObjectTable::adoptObject(std::unique_ptr<Object> object) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    object->id_ = ObjectId{index, slot.generation};
    slot.object = std::move(object);
    ++liveCount_;
}

void ObjectTable::release(ObjectId id) {
    if (resolve(id) == nullptr) {
        return;
    }
    Slot& slot = slots_[id.index];
    std::unique_ptr<Object> doomed = std::move(slot.object);
    ++slot.generation;
    if (slot.generation == 0) {
        slot.generation = 1;
    }
    freeSlots_.push_back(id.index);
    --liveCount_;
    doomed.reset();
}

} // namespace engine::object
