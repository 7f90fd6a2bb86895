#pragma once

#include "engine/tween/TweenManager.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace engine::tween {

// Builds a sequence: a timeline whose children are tweens (each takes a tween slot; so does
// each callback). Times are seconds from the sequence's start; the sequence lasts until its
// last child or interval ends. A tween added here is taken over from the manager (reset to
// not-started) and plays when the sequence's playhead reaches it. Every call is a no-op once
// the sequence has ended. Converts to the sequence's TweenHandle.
//
// Loops: Restart and Incremental both replay the timeline from its start; Yoyo plays it
// backwards every second loop (children run backwards, callbacks do not fire).
class SequenceBuilder {
public:
    SequenceBuilder(TweenManager& manager, TweenHandle handle)
        : manager_(&manager), handle_(handle) {}

    // Starts `tween` at the current end of the sequence.
    SequenceBuilder& append(TweenHandle tween) {
        manager_->addToSequence(handle_, tween, TweenManager::Placement::Append, 0.0f);
        return *this;
    }
    // Starts `tween` together with the most recently appended one.
    SequenceBuilder& join(TweenHandle tween) {
        manager_->addToSequence(handle_, tween, TweenManager::Placement::Join, 0.0f);
        return *this;
    }
    SequenceBuilder& insert(float time, TweenHandle tween) {
        manager_->addToSequence(handle_, tween, TweenManager::Placement::Insert, time);
        return *this;
    }
    SequenceBuilder& appendInterval(float seconds) {
        manager_->addInterval(handle_, seconds, false);
        return *this;
    }
    // Shifts everything added so far later by `seconds`.
    SequenceBuilder& prependInterval(float seconds) {
        manager_->addInterval(handle_, seconds, true);
        return *this;
    }

    // Calls `callback` when the playhead reaches the current end of the sequence.
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > SequenceBuilder& appendCallback(F&& callback) {
        return insertCallback(duration(), std::forward<F>(callback));
    }
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > SequenceBuilder& insertCallback(float time, F&& callback) {
        if (manager_->sequenceSlot(handle_) != nullptr) {
            const TweenHandle call = manager_->createTween(0, false, 0.0f);
            manager_->tweenSlot(call)->onComplete = std::forward<F>(callback);
            manager_->addToSequence(handle_, call, TweenManager::Placement::Insert, time);
        }
        return *this;
    }

    SequenceBuilder& delay(float seconds);
    // `count` loops in all (kInfiniteLoops for endless).
    SequenceBuilder& loops(int count, LoopType type = LoopType::Restart);
    SequenceBuilder& realTime(bool enabled = true);
    SequenceBuilder& paused(bool enabled = true);
    SequenceBuilder& target(TargetId id);

    template <class F>
    requires std::invocable < std::decay_t<F>
    & > SequenceBuilder& onUpdate(F&& callback) {
        return setCallback(&detail::SequenceSlot::onUpdate, std::forward<F>(callback));
    }
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > SequenceBuilder& onStepComplete(F&& callback) {
        return setCallback(&detail::SequenceSlot::onStepComplete, std::forward<F>(callback));
    }
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > SequenceBuilder& onComplete(F&& callback) {
        return setCallback(&detail::SequenceSlot::onComplete, std::forward<F>(callback));
    }
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > SequenceBuilder& onKill(F&& callback) {
        return setCallback(&detail::SequenceSlot::onKill, std::forward<F>(callback));
    }

    // Length of one loop as built so far.
    float duration() const;

    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; } // NOLINT(google-explicit-constructor)

private:
    template <class F>
    SequenceBuilder& setCallback(detail::Callback detail::SequenceSlot::*member, F&& callback) {
        if (auto* slot = manager_->sequenceSlot(handle_)) {
            slot->*member = std::forward<F>(callback);
        }
        return *this;
    }

    TweenManager* manager_;
    TweenHandle handle_;
};

} // namespace engine::tween
