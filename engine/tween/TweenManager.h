#pragma once

#include "engine/tween/InplaceFunction.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenStats.h"
#include "engine/tween/TweenValue.h"
#include "engine/tween/detail/SequenceSlot.h"
#include "engine/tween/detail/SlotPool.h"
#include "engine/tween/detail/TweenSlot.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::tween {

template <class T>
class TweenBuilder;
class SequenceBuilder;

using MessageHandler = InplaceFunction<void(std::string_view), 48>;
using LivenessProbe = bool (*)(TargetId);

// Runs every tween, delayed call and sequence. update() is the frame's tween pass.
//
// Timing rules:
//  - Anything created (at any moment, also from a callback during update) is first advanced by
//    the next update(), which consumes that update's whole delta: game time, or real time for
//    tweens marked realTime().
//  - A delay counts down first; time left over once it elapses goes into the tween. The start
//    value is read from the getter when the delay has elapsed, not at creation.
//  - A tween reaches its end on the update where its elapsed time reaches the duration (within
//    10 microseconds, so 10 steps of 0.1 s end a 1 s tween): the setter gets the exact end
//    value, then onStepComplete, onComplete and onKill fire, in that order.
//  - Every update that applies a value calls the setter, then onUpdate.
//  - Duration 0: ends on its first update, whatever its loop setting (it runs one loop).
//  - Loops: leftover time carries over loop boundaries; an update crossing several of them
//    lands where the time says, firing onStepComplete once. Endless loops never complete on
//    their own.
//  - onKill fires whenever a tween ends through completion, kill(), killTarget() or killAll().
//    A tween killed because its target died, or because one of its callbacks threw, ends
//    silently: no further callback runs.
//  - Callbacks may create, kill and complete anything, including the tween running them.
//    Nothing they create is advanced in the running update.
//
// Sequences play child tweens on a timeline (see SequenceBuilder). Children are driven by the
// sequence only; a child's delay and loops are part of its span (endless loops count as one).
// Sequence callbacks fire when the playhead passes them going forward.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Pre-allocates storage (never shrinks). Past this, storage grows and the warning handler
    // is told.
    void setCapacity(std::size_t tweens, std::size_t sequences);

    // The tween pass. Negative or NaN deltas count as 0.
    void update(float gameDelta, float realDelta);

    // Tweens a value from what `getter` returns when the tween starts to `end`.
    template <TweenValue T, class Getter, class Setter>
    TweenBuilder<T> to(Getter&& getter, Setter&& setter, const T& end, float duration);

    // Tweens a value from `start` to what `getter` returns when the tween starts.
    template <TweenValue T, class Getter, class Setter>
    TweenBuilder<T> from(Getter&& getter, Setter&& setter, const T& start, float duration);

    // Calls `callback` once `delay` seconds have passed (real time unless told otherwise).
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > TweenBuilder<void> delayedCall(float delay, F&& callback, bool realTime = true);

    SequenceBuilder sequence();

    // Ends a tween or sequence (onKill fires). With `complete`, it first jumps to the end of
    // its last loop (the current loop when endless; a tween still in its delay reads its start
    // value first): setter and onUpdate with the end value, then onComplete; onStepComplete
    // does not fire. Returns false for a stale handle.
    bool kill(TweenHandle handle, bool complete = false);
    bool complete(TweenHandle handle) { return kill(handle, true); }
    // Kills every tween and sequence (also tweens inside sequences) with this target.
    // Returns how many were killed.
    std::size_t killTarget(TargetId target, bool complete = false);
    // Kills every tween and sequence that exists when called. Returns how many.
    std::size_t killAll(bool complete = false);

    bool isActive(TweenHandle handle) const;
    bool isPlaying(TweenHandle handle) const; // active and not paused
    // Pausing a tween inside a sequence has no effect (pause the sequence); returns false.
    bool pause(TweenHandle handle) { return setPaused(handle, true); }
    bool play(TweenHandle handle) { return setPaused(handle, false); }
    // Played time, excluding delay, over all loops so far. 0 for a stale handle.
    float elapsed(TweenHandle handle) const;
    // Length of one loop. 0 for a stale handle.
    float duration(TweenHandle handle) const;
    int completedLoops(TweenHandle handle) const;

    // Asked before advancing anything with a target; false kills it silently.
    void setLivenessProbe(LivenessProbe probe) { probe_ = probe; }
    // Told about exceptions thrown by getters, setters, eases and callbacks (the tween is
    // killed) and about misuse. Without one, messages go to stderr.
    void setErrorHandler(MessageHandler handler) { errorHandler_ = std::move(handler); }
    // Told when storage grows past the reserved capacity.
    void setWarningHandler(MessageHandler handler) { warningHandler_ = std::move(handler); }

    TweenStats stats() const;

private:
    template <class T>
    friend class TweenBuilder;
    friend class SequenceBuilder;
    template <class Slot>
    class SlotLock;
    using TweenLock = SlotLock<detail::TweenSlot>;
    using SequenceLock = SlotLock<detail::SequenceSlot>;
    struct ActiveCursor;
    class CursorScope;
    enum class KillMode : std::uint8_t { Notify, Silent };
    enum class Placement : std::uint8_t { Append, Join, Insert };

    // Builder access.
    detail::TweenSlot* tweenSlot(TweenHandle handle);
    const detail::TweenSlot* tweenSlot(TweenHandle handle) const;
    detail::SequenceSlot* sequenceSlot(TweenHandle handle);
    const detail::SequenceSlot* sequenceSlot(TweenHandle handle) const;
    TweenHandle createTween(int components, bool incremental, float duration);
    void addToSequence(TweenHandle sequence, TweenHandle tween, Placement placement, float time);
    void addInterval(TweenHandle sequence, float seconds, bool prepend);
    void setTweenDelay(detail::TweenSlot& slot, float delay);

    // What tweens and sequences share, written once over their slot type (TweenSlot or
    // SequenceSlot); defined in the source file, the only user.
    template <class Slot>
    detail::SlotPool<Slot>& slots();
    template <class Slot>
    const detail::SlotPool<Slot>& slots() const;
    template <class Slot>
    const Slot* liveSlot(TweenHandle handle) const;
    template <class Slot>
    std::uint32_t openSlot();
    template <class Slot>
    bool readyToAdvance(std::uint32_t index);
    template <class Slot>
    bool mayComplete(std::uint32_t index);
    template <class Slot>
    void fireCompletion(std::uint32_t index, bool stepped);
    template <class Slot>
    void endSlot(std::uint32_t index, bool complete);
    template <class Slot>
    void killSlot(std::uint32_t index, KillMode mode);
    template <class Slot>
    void releaseSlot(std::uint32_t index);
    // Runs `body` (user code) on a slot; an exception is reported and kills it silently.
    // Returns whether the slot is still alive afterwards.
    template <class Slot, class Body>
    bool guard(std::uint32_t index, Body&& body);
    // Kills or completes the active-list entry `ref`.
    void endRef(std::uint32_t ref, bool complete);
    template <class T, class Read>
    T readSlot(TweenHandle handle, T none, Read read) const;
    bool setPaused(TweenHandle handle, bool paused);
    bool isTargetDead(TargetId target) const;

    // Tween playback.
    void advanceTween(std::uint32_t index, float dt);
    bool startTween(std::uint32_t index);
    bool applyTween(std::uint32_t index, std::uint32_t loop, float progress);
    void finishTween(std::uint32_t index, std::uint32_t finalLoop, bool stepped);
    void completeTween(std::uint32_t index);

    // Sequence playback.
    void advanceSequence(std::uint32_t index, float dt);
    bool driveChildren(std::uint32_t index, float head, bool forward);
    void driveChild(std::uint32_t child, float local, bool forward);
    void resetChildren(std::uint32_t index);
    void finishSequence(std::uint32_t index, bool stepped);
    void completeSequence(std::uint32_t index);
    void linkChild(std::uint32_t sequence, std::uint32_t child);
    void unlinkChild(std::uint32_t child);
    std::uint32_t findChildWithTarget(std::uint32_t sequence, TargetId target,
                                      std::uint64_t serialLimit);
    bool sequenceAlive(std::uint32_t index, std::uint32_t generation);

    // Active list.
    std::uint32_t appendActive(std::uint32_t ref);
    void removeActive(std::uint32_t& activePos);
    void compactActive();
    std::uint32_t& activePosOf(std::uint32_t ref);

    void noteGrowth(const char* what);
    void reportError(std::string_view message);
    void reportCurrentException(std::string_view context);
    void warn(std::string_view message);

    detail::SlotPool<detail::TweenSlot> tweens_;
    detail::SlotPool<detail::SequenceSlot> sequences_;
    // Standalone tweens and sequences in creation order, as slot refs (sequences have the top
    // bit set); killed entries become tombstones until the next compaction.
    std::vector<std::uint32_t> active_;
    std::size_t tombstones_ = 0;
    std::vector<ActiveCursor> cursors_; // walks over active_ in progress, innermost last
    std::uint64_t serial_ = 0;
    std::uint32_t stamp_ = 0;
    std::size_t growthEvents_ = 0;
    bool capacitySet_ = false;
    bool updating_ = false;
    LivenessProbe probe_ = nullptr;
    MessageHandler errorHandler_;
    MessageHandler warningHandler_;
};

} // namespace engine::tween

// The builders complete this header (they also hold the template definitions above).
#include "engine/tween/SequenceBuilder.h"
#include "engine/tween/TweenBuilder.h"
