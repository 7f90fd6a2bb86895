/*
 * Writes sequence settings straight into the slot that the handle names. The slot is looked up
 * again on every call, so a builder kept after the sequence has ended changes nothing and still
 * chains.
 */
#include "engine/tween/SequenceBuilder.h"

namespace engine::tween {

SequenceBuilder& SequenceBuilder::delay(float seconds) {
    if (auto* slot = manager_->sequenceSlot(handle_)) {
        slot->delay = seconds > 0.0f ? seconds : 0.0f;
        // During the countdown a new delay restarts the wait in full; once the sequence has
        // started, it is only stored.
        if (!slot->started) {
            slot->delayLeft = slot->delay;
        }
    }
    return *this;
}

SequenceBuilder& SequenceBuilder::loops(int count, LoopType type) {
    if (auto* slot = manager_->sequenceSlot(handle_)) {
        // The stored count is never 0: 0 becomes 1, and -5 becomes kInfiniteLoops.
        slot->loops = count < 0 ? kInfiniteLoops : (count == 0 ? 1 : count);
        slot->loopType = type;
    }
    return *this;
}

SequenceBuilder& SequenceBuilder::realTime(bool enabled) {
    if (auto* slot = manager_->sequenceSlot(handle_)) {
        slot->realTime = enabled;
    }
    return *this;
}

SequenceBuilder& SequenceBuilder::paused(bool enabled) {
    if (auto* slot = manager_->sequenceSlot(handle_)) {
        slot->paused = enabled;
    }
    return *this;
}

SequenceBuilder& SequenceBuilder::target(TargetId id) {
    if (auto* slot = manager_->sequenceSlot(handle_)) {
        slot->target = id;
    }
    return *this;
}

float SequenceBuilder::duration() const {
    const auto* slot = manager_->sequenceSlot(handle_);
    return slot != nullptr ? slot->duration : 0.0f;
}

} // namespace engine::tween
