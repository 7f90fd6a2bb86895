/*
 * Runs tweens and sequences out of pooled slots: a pass walks one active list, counts down delays,
 * turns elapsed time into a loop and a progress, and hands eased progress to the stored setter.
 * Standalone tweens and sequences sit in that list; a tween placed in a sequence leaves it and
 * follows its owner's playhead instead. User callbacks may kill, create or regroup tweens midway,
 * so code that carries on after one holds a slot lock and compares generations. Ending an entry
 * leaves a tombstone in the list, and compaction later closes the gaps and remaps the walks still
 * open.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace engine::tween {

using detail::ChildPhase;
using detail::kNoIndex;
using detail::SequenceSlot;
using detail::TweenSlot;

namespace {

// Marks an active list entry as a sequence: 0x80000003 is sequence slot 3, while plain 3 is tween
// slot 3.
constexpr std::uint32_t kSequenceRef = 0x80000000u;
// Also has the sequence bit set, so an entry must be compared with this before its kind and index
// are taken apart.
constexpr std::uint32_t kTombstone = 0xFFFFFFFFu;
// Accumulated frame deltas drift by a few ulps; a tween counts as having reached a time when it
// is within this much (scaled up for spans longer than a second).
constexpr float kTimeTolerance = 1e-5f;
// Bounds loop arithmetic for absurd deltas.
constexpr double kMaxLoopsPerStep = 1e9;
// Nested walks over the active list (update, then killAll from a callback, ...) expected at most.
constexpr std::size_t kCursorDepth = 8;

// A span of 10 seconds allows 1e-4, while 0.5 seconds still allows 1e-5 because the scale never
// drops below one.
float tolerance(float span) {
    return kTimeTolerance * std::max(1.0f, span);
}

// Negative, NaN and infinite deltas become 0. The pass still runs with 0, so tweens on dead
// targets are still removed.
float sanitizeDelta(float dt) {
    return dt > 0.0f && std::isfinite(dt) ? dt : 0.0f;
}

// NaN fails the comparison, so it ends up as 0 just like a negative value.
float sanitizeDuration(float seconds) {
    return seconds > 0.0f ? seconds : 0.0f;
}

// Skips 0 on wraparound, because a handle with generation 0 means none: 0xFFFFFFFF is followed by
// 1.
std::uint32_t nextGeneration(std::uint32_t generation) {
    return generation + 1 == 0 ? 1 : generation + 1;
}

// Loops count from 0, so a Yoyo plays loops 0 and 2 forward and loops 1 and 3 backward.
bool isBackward(LoopType type, std::uint32_t loop) {
    return type == LoopType::Yoyo && (loop & 1u) != 0;
}

// Inside a sequence endless loops count as one.
std::uint32_t childLoops(const TweenSlot& slot) {
    return slot.loops < 1 ? 1u : static_cast<std::uint32_t>(slot.loops);
}

// The room a child takes in its sequence. A delay of 0.5 with 3 loops of 2 seconds gives 6.5; the
// delay is counted once, not per loop.
float childSpan(const TweenSlot& slot) {
    return slot.delay + slot.duration * static_cast<float>(childLoops(slot));
}

// The ends of loop `loop`: the same every loop, except that Incremental loops move on by the
// change each time. The first loop uses the stored ends as they are, so they come out exact.
void loopEnds(const TweenSlot& slot, std::uint32_t loop, float* from, float* to) {
    // With start 10 and end 15, loop 2 runs from 10 + 5 * 2 = 20 to 10 + 5 * 3 = 25, so it begins
    // where loop 1 stopped.
    const bool shift = loop > 0 && slot.loopType == LoopType::Incremental && slot.incremental;
    const auto k = static_cast<float>(loop);
    for (int i = 0; i < slot.components; ++i) {
        if (shift) {
            const float change = slot.end[i] - slot.start[i];
            from[i] = slot.start[i] + change * k;
            to[i] = slot.start[i] + change * (k + 1.0f);
        } else {
            from[i] = slot.start[i];
            to[i] = slot.end[i];
        }
    }
}

// What tells the two slot kinds apart where code is shared.
template <class Slot>
struct Kind;
template <>
struct Kind<TweenSlot> {
    // Zero lets shared code write index | kRefBit for both kinds, and it is also what makes
    // kIsSequence false for tweens.
    static constexpr std::uint32_t kRefBit = 0;
    static constexpr const char* kName = "tween";
    static constexpr const char* kCallback = "tween callback";
    static constexpr const char* kOnKill = "tween onKill";
};
template <>
struct Kind<SequenceSlot> {
    static constexpr std::uint32_t kRefBit = kSequenceRef;
    static constexpr const char* kName = "sequence";
    static constexpr const char* kCallback = "sequence callback";
    static constexpr const char* kOnKill = "sequence onKill";
};
template <class Slot>
constexpr bool kIsSequence = Kind<Slot>::kRefBit != 0;

// Counts a delay down by `dt`. False while it lasts; once over, `dt` holds the time left.
template <class Slot>
bool countDownDelay(Slot& slot, float& dt) {
    // With 0.1 left and a dt of 0.3, delayLeft drops to -0.2 and dt becomes 0.2, so the overshoot
    // is played rather than lost. A remainder within tolerance counts as over and leaves a dt of
    // 0.
    if (slot.delayLeft > 0.0f) {
        slot.delayLeft -= dt;
        if (slot.delayLeft > tolerance(slot.delay)) {
            return false;
        }
        dt = std::max(0.0f, -slot.delayLeft);
        slot.delayLeft = 0.0f;
    }
    return true;
}

} // namespace

// Keeps a tween or sequence slot from being recycled while code is running on it; a kill in
// the meantime only marks the slot, and the last lock out releases it.
template <class Slot>
class TweenManager::SlotLock {
public:
    // Keeps a reference to the slot for its whole life, as do the playback methods across
    // callbacks that may open new slots. The pool must therefore keep slots at a fixed address
    // when it grows.
    SlotLock(TweenManager& manager, std::uint32_t index)
        : manager_(manager), index_(index), slot_(manager.slots<Slot>()[index]) {
        ++slot_.busy;
    }
    ~SlotLock() {
        // Locks on one slot nest, so an inner lock going away during a callback leaves the slot
        // alone while an outer method still uses it.
        if (--slot_.busy == 0 && slot_.releasePending) {
            manager_.releaseSlot<Slot>(index_);
        }
    }
    // A copy would lower busy twice for one increment and could release a slot still in use.
    SlotLock(const SlotLock&) = delete;
    SlotLock& operator=(const SlotLock&) = delete;

private:
    TweenManager& manager_;
    std::uint32_t index_;
    Slot& slot_;
};

// A walk over active_ that survives compaction: compactActive() remaps every open cursor.
struct TweenManager::ActiveCursor {
    std::size_t next = 0;
    std::size_t end = 0;
};

// Walks the entries present when it was opened; entries added meanwhile are not visited.
// Scopes nest (a callback may kill everything while update() walks), innermost last.
class TweenManager::CursorScope {
public:
    // Remembers its place as an index rather than a pointer, because a deeper scope may make
    // cursors_ reallocate.
    explicit CursorScope(TweenManager& manager)
        : manager_(manager), depth_(manager.cursors_.size()) {
        manager_.cursors_.push_back({0, manager.active_.size()});
    }
    ~CursorScope() { manager_.cursors_.pop_back(); }
    CursorScope(const CursorScope&) = delete;
    CursorScope& operator=(const CursorScope&) = delete;

    // Looks the cursor up afresh on each call and moves it past the entry before returning. An
    // entry under way thus counts as visited if its callback triggers a compaction.
    bool next(std::uint32_t& ref) {
        ActiveCursor& cursor = manager_.cursors_[depth_];
        while (cursor.next < cursor.end) {
            ref = manager_.active_[cursor.next++];
            if (ref != kTombstone) {
                return true;
            }
        }
        return false;
    }

private:
    TweenManager& manager_;
    std::size_t depth_;
};

// --- Shared by tweens and sequences ----------------------------------------------------------

template <class Slot>
detail::SlotPool<Slot>& TweenManager::slots() {
    if constexpr (kIsSequence<Slot>) {
        return sequences_;
    } else {
        return tweens_;
    }
}

template <class Slot>
const detail::SlotPool<Slot>& TweenManager::slots() const {
    // Borrows the non-const overload to pick the pool; the result is const again, so nothing is
    // modified through it.
    return const_cast<TweenManager&>(*this).slots<Slot>();
}

template <class Slot>
const Slot* TweenManager::liveSlot(TweenHandle handle) const {
    // The kind has to match before the index is used, since the same index can exist in both
    // pools. The bounds check comes before the slot is read, and the generation check then rejects
    // handles to an earlier user of the slot.
    if (handle.isNone() || handle.isSequence() != kIsSequence<Slot> ||
        !slots<Slot>().contains(handle.index())) {
        return nullptr;
    }
    const Slot& slot = slots<Slot>()[handle.index()];
    return slot.alive && slot.generation == handle.generation() ? &slot : nullptr;
}

// Takes a free slot and lists it as active, last in creation order.
template <class Slot>
std::uint32_t TweenManager::openSlot() {
    bool grew = false;
    const std::uint32_t index = slots<Slot>().acquire(grew);
    if (grew) {
        noteGrowth(Kind<Slot>::kName);
    }
    Slot& slot = slots<Slot>()[index];
    slot.alive = true;
    // Serials rise with creation order, which lets killTarget tell tweens that existed when it
    // began from those made by its callbacks.
    slot.serial = ++serial_;
    slot.activePos = appendActive(index | Kind<Slot>::kRefBit);
    return index;
}

// Whether a pass moves this one: a dead target kills it silently, a paused one waits.
template <class Slot>
bool TweenManager::readyToAdvance(std::uint32_t index) {
    // The target is checked before the pause flag, so a paused tween does not linger after its
    // object is gone. After a false result the slot may already be recycled, so callers return
    // without touching it.
    Slot& slot = slots<Slot>()[index];
    if (isTargetDead(slot.target)) {
        killSlot<Slot>(index, KillMode::Silent);
        return false;
    }
    return !slot.paused;
}

// Whether a forced completion goes on. One asked for while the completion callbacks run only
// ends it; a dead target ends it silently, as on a pass, so the setter never reaches it.
template <class Slot>
bool TweenManager::mayComplete(std::uint32_t index) {
    Slot& slot = slots<Slot>()[index];
    // Without this, a completion callback that completes its own tween would run the completion
    // callbacks again from within themselves.
    if (slot.completing) {
        killSlot<Slot>(index, KillMode::Notify);
        return false;
    }
    if (isTargetDead(slot.target)) {
        killSlot<Slot>(index, KillMode::Silent);
        return false;
    }
    return true;
}

// The end of a finish, once the final value is set: onStepComplete (when a pass crossed the
// loop end), onComplete, then the kill, which fires onKill.
template <class Slot>
void TweenManager::fireCompletion(std::uint32_t index, bool stepped) {
    // Callers hold a lock, so the slot stays readable after a callback kills it. Each guard that
    // returns false means the tween has already ended, by its own callback or by an exception, and
    // the remaining notifications are dropped.
    Slot& slot = slots<Slot>()[index];
    slot.completing = true;
    if (stepped && slot.onStepComplete &&
        !guard<Slot>(index, [](Slot& s) { s.onStepComplete(); })) {
        return;
    }
    if (slot.onComplete && !guard<Slot>(index, [](Slot& s) { s.onComplete(); })) {
        return;
    }
    killSlot<Slot>(index, KillMode::Notify);
}

template <class Slot>
void TweenManager::endSlot(std::uint32_t index, bool complete) {
    if (!complete) {
        killSlot<Slot>(index, KillMode::Notify);
    } else if constexpr (kIsSequence<Slot>) {
        completeSequence(index);
    } else {
        completeTween(index);
    }
}

void TweenManager::endRef(std::uint32_t ref, bool complete) {
    if ((ref & kSequenceRef) != 0) {
        endSlot<SequenceSlot>(ref & ~kSequenceRef, complete);
    } else {
        endSlot<TweenSlot>(ref, complete);
    }
}

// A sequence takes its children with it.
template <class Slot>
void TweenManager::killSlot(std::uint32_t index, KillMode mode) {
    // The slot is marked dead and its generation moved on before any callback runs. A second kill
    // from inside onKill therefore returns at once, and handles already read as ended there.
    Slot& slot = slots<Slot>()[index];
    if (!slot.alive) {
        return;
    }
    slot.alive = false;
    slot.generation = nextGeneration(slot.generation);
    removeActive(slot.activePos);
    // Set before the lock below is taken, so that when nobody else is running on the slot, this
    // lock's own destructor releases it.
    slot.releasePending = true;
    // The slot is recycled once the last code running on it, this included, has returned.
    SlotLock<Slot> lock(*this, index);
    if constexpr (kIsSequence<Slot>) {
        // Killing a child unlinks it, so firstChild is read afresh each round and the loop ends
        // when the list is empty. Children get their onKill before the sequence gets its own.
        while (slot.firstChild != kNoIndex) {
            killSlot<TweenSlot>(slot.firstChild, mode);
        }
    } else if (slot.sequence != kNoIndex) {
        unlinkChild(index);
    }
    // The callback still sits in the slot at this point; releasing the slot earlier would destroy
    // the function while it runs. An exception is just reported, as the slot is already dead.
    if (mode == KillMode::Notify && slot.onKill) {
        try {
            slot.onKill();
        } catch (...) {
            reportCurrentException(Kind<Slot>::kOnKill);
        }
    }
}

// Clears all state and stored callbacks but carries the generation over; resetting that too would
// let old handles match a later tween. The index goes back to the pool last, once the slot is
// clean.
template <class Slot>
void TweenManager::releaseSlot(std::uint32_t index) {
    Slot& slot = slots<Slot>()[index];
    const std::uint32_t generation = slot.generation;
    slot = Slot{};
    slot.generation = generation;
    slots<Slot>().release(index);
}

// Runs a callback under a lock and returns true only if the slot still belongs to the same tween
// or sequence afterwards. An exception kills it silently, unless the callback had already done so
// before throwing.
template <class Slot, class Body>
bool TweenManager::guard(std::uint32_t index, Body&& body) {
    SlotLock<Slot> lock(*this, index);
    Slot& slot = slots<Slot>()[index];
    const std::uint32_t generation = slot.generation;
    try {
        body(slot);
    } catch (...) {
        reportCurrentException(Kind<Slot>::kCallback);
        if (slot.generation == generation) {
            killSlot<Slot>(index, KillMode::Silent);
        }
        return false;
    }
    return slot.generation == generation;
}

// At most one lookup can succeed, because liveSlot checks the handle's kind. `read` must accept
// both slot types, and `none` is returned for an ended or empty handle.
template <class T, class Read>
T TweenManager::readSlot(TweenHandle handle, T none, Read read) const {
    if (const SequenceSlot* slot = sequenceSlot(handle)) {
        return read(*slot);
    }
    if (const TweenSlot* slot = tweenSlot(handle)) {
        return read(*slot);
    }
    return none;
}

// Without a target or without a probe, the answer is that the target lives, so untargeted tweens
// are never removed this way.
bool TweenManager::isTargetDead(TargetId target) const {
    return target != kNoTarget && probe_ != nullptr && !probe_(target);
}

TweenManager::TweenManager() {
    cursors_.reserve(kCursorDepth);
}
TweenManager::~TweenManager() = default;

void TweenManager::setCapacity(std::size_t tweens, std::size_t sequences) {
    tweens_.reserve(tweens);
    sequences_.reserve(sequences);
    // Uses the capacities the pools actually report, so a full set of standalone tweens and
    // sequences fits in the list.
    active_.reserve(tweens_.capacity() + sequences_.capacity());
    // From here on noteGrowth warns as well as counts.
    capacitySet_ = true;
}

void TweenManager::update(float gameDelta, float realDelta) {
    // A nested pass would advance tweens a second time in the same frame and would clear updating_
    // while the outer pass is still walking.
    if (updating_) {
        reportError("TweenManager::update called from inside a tween callback; ignored");
        return;
    }
    updating_ = true;
    const float game = sanitizeDelta(gameDelta);
    const float real = sanitizeDelta(realDelta);
    {
        // This scope closes before the compaction below, so the finished walk needs no remapping.
        // A killAll whose callback called update may still have its own walk open, and that one is
        // remapped.
        CursorScope cursor(*this);
        std::uint32_t ref = 0;
        while (cursor.next(ref)) {
            if ((ref & kSequenceRef) != 0) {
                const std::uint32_t index = ref & ~kSequenceRef;
                advanceSequence(index, sequences_[index].realTime ? real : game);
            } else {
                advanceTween(ref, tweens_[ref].realTime ? real : game);
            }
        }
    }
    updating_ = false;
    // Ending an entry just overwrites it, and the gaps are closed here in one sweep instead of
    // shifting the list for each tween that ends.
    if (tombstones_ > 0) {
        compactActive();
    }
}

// --- Creation and builder access -------------------------------------------------------------

TweenHandle TweenManager::createTween(int components, bool incremental, float duration) {
    const std::uint32_t index = openSlot<TweenSlot>();
    TweenSlot& slot = tweens_[index];
    // Must not exceed 4: the getter and setter paths use local buffers of four floats.
    slot.components = static_cast<std::uint8_t>(components);
    slot.incremental = incremental;
    slot.duration = sanitizeDuration(duration);
    return TweenHandle(index, slot.generation, false);
}

SequenceBuilder TweenManager::sequence() {
    const std::uint32_t index = openSlot<SequenceSlot>();
    return SequenceBuilder(*this, TweenHandle(index, sequences_[index].generation, true));
}

TweenSlot* TweenManager::tweenSlot(TweenHandle handle) {
    return const_cast<TweenSlot*>(liveSlot<TweenSlot>(handle));
}

const TweenSlot* TweenManager::tweenSlot(TweenHandle handle) const {
    return liveSlot<TweenSlot>(handle);
}

SequenceSlot* TweenManager::sequenceSlot(TweenHandle handle) {
    return const_cast<SequenceSlot*>(liveSlot<SequenceSlot>(handle));
}

const SequenceSlot* TweenManager::sequenceSlot(TweenHandle handle) const {
    return liveSlot<SequenceSlot>(handle);
}

// A new delay restarts the countdown as long as the tween has not begun; afterwards the stored
// delay changes but playback is not held back again.
void TweenManager::setTweenDelay(TweenSlot& slot, float delay) {
    slot.delay = sanitizeDuration(delay);
    if (!slot.started) {
        slot.delayLeft = slot.delay;
    }
}

void TweenManager::addToSequence(TweenHandle sequence, TweenHandle tween, Placement placement,
                                 float time) {
    // All checks come before the first change, so a refused call leaves both the sequence and the
    // tween as they were.
    SequenceSlot* owner = sequenceSlot(sequence);
    if (owner == nullptr) {
        reportError("Sequence: cannot add to a sequence that has ended");
        return;
    }
    if (tween.isSequence()) {
        reportError("Sequence: a sequence cannot contain another sequence");
        return;
    }
    TweenSlot* child = tweenSlot(tween);
    if (child == nullptr) {
        reportError("Sequence: cannot add a tween that has ended");
        return;
    }
    // A tween can have one owner at most, as the sibling links live in its own slot.
    if (child->sequence != kNoIndex) {
        unlinkChild(tween.index());
    }
    // From now on the sequence drives the tween; left in the list, it would be advanced twice per
    // pass. For a child taken from another sequence this does nothing, since it was already off
    // the list.
    removeActive(child->activePos);
    // Rewinds the tween, so a getter reads the starting value again when the sequence first
    // reaches it. Its own pause is cleared because the owner's pause decides from here on.
    child->started = false;
    child->paused = false;
    child->position = 0.0f;
    child->completedLoops = 0;
    child->delayLeft = child->delay;
    child->phase = ChildPhase::Before;

    float start = 0.0f;
    switch (placement) {
    case Placement::Append:
        // Appending A (2 seconds) and then B (1 second), both without delay, starts B at 2.
        // Joining C also starts it at 2, and if C lasts 4 seconds the sequence grows to 6.
        start = owner->duration;
        owner->lastAppendStart = start;
        break;
    case Placement::Join:
        start = owner->lastAppendStart;
        break;
    case Placement::Insert:
        // Leaves lastAppendStart alone, so a later Join still lines up with the last appended
        // tween.
        start = sanitizeDuration(time);
        break;
    }
    // Must be set before linkChild, which sorts by it.
    child->sequenceStart = start;
    linkChild(sequence.index(), tween.index());
    // The end only moves out, so a short inserted tween inside the existing length changes
    // nothing.
    owner->duration = std::max(owner->duration, start + childSpan(*child));
}

void TweenManager::addInterval(TweenHandle sequence, float seconds, bool prepend) {
    SequenceSlot* owner = sequenceSlot(sequence);
    if (owner == nullptr) {
        return;
    }
    const float gap = sanitizeDuration(seconds);
    // Prepending moves all children by the same gap, so their order holds and no relinking is
    // needed. Otherwise just the length grows, and the next Append starts after the gap.
    if (prepend) {
        for (std::uint32_t c = owner->firstChild; c != kNoIndex; c = tweens_[c].nextSibling) {
            tweens_[c].sequenceStart += gap;
        }
        owner->lastAppendStart += gap;
    }
    owner->duration += gap;
}

// --- Tween playback ----------------------------------------------------------------------------

void TweenManager::advanceTween(std::uint32_t index, float dt) {
    if (!readyToAdvance<TweenSlot>(index)) {
        return;
    }
    TweenSlot& slot = tweens_[index];
    // Taken after readyToAdvance, which may have killed and released the slot. From here to the
    // end, callbacks may kill the tween without the slot being recycled under this method.
    TweenLock lock(*this, index);
    if (!countDownDelay(slot, dt)) {
        return;
    }
    // Starting waits until the delay is over, so the getter sees the value as it is when movement
    // begins, not when the tween was created.
    if (!slot.started && !startTween(index)) {
        return;
    }

    const float duration = slot.duration;
    const float position = slot.position + dt;
    if (duration > 0.0f && position < duration - tolerance(duration)) {
        slot.position = position;
        applyTween(index, slot.completedLoops, position / duration);
        return;
    }
    // A zero duration finishes at once on loop 0 whatever the loop count, which also keeps the
    // divisions below from dividing by zero.
    if (duration <= 0.0f || slot.loops == 1) {
        finishTween(index, duration <= 0.0f ? 0u : static_cast<std::uint32_t>(slot.loops - 1),
                    true);
        return;
    }
    // One or more loop boundaries crossed: land where the time says in one go.
    const double crossedExact =
        std::floor((static_cast<double>(position) + tolerance(duration)) / duration);
    // With a duration of 2, a position of 5 gives floor(2.5) = 2 crossed loops. The lower bound
    // holds because the position has already reached the end within tolerance.
    const auto crossed =
        static_cast<std::uint64_t>(std::clamp(crossedExact, 1.0, kMaxLoopsPerStep));
    if (slot.loops > 0) {
        // With 3 loops and 1 completed, 2 remain; crossing 2 or more ends the tween on loop index
        // 2 instead of running past it.
        const std::uint64_t remaining =
            static_cast<std::uint32_t>(slot.loops) - slot.completedLoops;
        if (crossed >= remaining) {
            finishTween(index, static_cast<std::uint32_t>(slot.loops - 1), true);
            return;
        }
    }
    slot.completedLoops += static_cast<std::uint32_t>(crossed);
    // In the example of 5 seconds over loops of 2, this leaves 1, halfway through the loop. The
    // maximum covers a boundary counted slightly early: 1.99999 minus 2 would be negative.
    slot.position =
        std::max(0.0f, static_cast<float>(static_cast<double>(position) - crossedExact * duration));
    if (!applyTween(index, slot.completedLoops, slot.position / duration)) {
        return;
    }
    // Runs once per pass, even when the delta crossed several loops.
    if (slot.onStepComplete) {
        guard<TweenSlot>(index, [](TweenSlot& s) { s.onStepComplete(); });
    }
}

bool TweenManager::startTween(std::uint32_t index) {
    TweenSlot& slot = tweens_[index];
    slot.started = true;
    // With no components or no getter there is nothing to capture, and the stored ends stay as
    // they are.
    if (slot.components == 0 || !slot.getter) {
        return true;
    }
    // The getter fills a local buffer first, so if it throws neither end is touched. The current
    // value becomes the end of a from-tween and the start of others: a from-tween with start 0 on
    // an object now at 5 runs from 0 to 5.
    return guard<TweenSlot>(index, [](TweenSlot& s) {
        float current[4] = {};
        s.getter(current);
        std::copy_n(current, s.components, s.isFrom ? s.end : s.start);
    });
}

// Sets the value for `progress` through loop `loop`, then runs onUpdate. The caller holds a
// TweenLock; one try block covers both calls since this runs for every tween every pass.
bool TweenManager::applyTween(std::uint32_t index, std::uint32_t loop, float progress) {
    TweenSlot& slot = tweens_[index];
    const std::uint32_t generation = slot.generation;
    try {
        if (slot.components > 0 && slot.setter) {
            // Time is mirrored before easing, so a backward loop retraces the forward curve:
            // progress 0.25 in loop 1 is eased at 0.75. The ends themselves are not swapped.
            const float time = isBackward(slot.loopType, loop) ? 1.0f - progress : progress;
            const float eased = slot.customEase ? slot.customEase(time)
                                                : evaluateEase(slot.ease, time, slot.overshoot);
            float from[4];
            float to[4];
            loopEnds(slot, loop, from, to);
            slot.setter(from, to, eased);
            // The setter is user code and may have killed the tween, in which case onUpdate must
            // not run.
            if (slot.generation != generation) {
                return false;
            }
        }
        if (slot.onUpdate) {
            slot.onUpdate();
        }
    } catch (...) {
        reportCurrentException(Kind<TweenSlot>::kCallback);
        if (slot.generation == generation) {
            killSlot<TweenSlot>(index, KillMode::Silent);
        }
        return false;
    }
    return slot.generation == generation;
}

// `finalLoop` is an index, so the count of completed loops is one more. Progress 1 lands on that
// loop's end, which for a Yoyo with 2 loops is loop 1 mirrored, so back at the start value.
void TweenManager::finishTween(std::uint32_t index, std::uint32_t finalLoop, bool stepped) {
    TweenLock lock(*this, index);
    TweenSlot& slot = tweens_[index];
    slot.delayLeft = 0.0f;
    slot.completedLoops = finalLoop + 1;
    slot.position = slot.duration;
    if (!applyTween(index, finalLoop, 1.0f)) {
        return;
    }
    fireCompletion<TweenSlot>(index, stepped);
}

void TweenManager::completeTween(std::uint32_t index) {
    TweenLock lock(*this, index);
    if (!mayComplete<TweenSlot>(index)) {
        return;
    }
    TweenSlot& slot = tweens_[index];
    // A tween completed during its delay has not read its starting value yet, and without it the
    // final value of an Incremental tween could not be worked out.
    if (!slot.started && !startTween(index)) {
        return;
    }
    std::uint32_t finalLoop = 0;
    // An endless tween inside a sequence counts as a single loop, so it ends on loop 0 rather than
    // on the loop in progress.
    if (slot.sequence != kNoIndex) {
        finalLoop = childLoops(slot) - 1;
    } else if (slot.duration > 0.0f && slot.loops > 1) {
        finalLoop = static_cast<std::uint32_t>(slot.loops - 1);
    } else if (slot.duration > 0.0f && slot.loops < 0) {
        finalLoop = slot.completedLoops; // endless: finish the loop in progress
    }
    // A forced completion does not fire onStepComplete, since no pass crossed a loop end.
    finishTween(index, finalLoop, false);
}

// --- Sequence playback -------------------------------------------------------------------------

bool TweenManager::sequenceAlive(std::uint32_t index, std::uint32_t generation) {
    // killSlot moves the generation on straight away, so this turns false even while a lock still
    // keeps the slot from being recycled.
    return sequences_[index].generation == generation;
}

void TweenManager::advanceSequence(std::uint32_t index, float dt) {
    if (!readyToAdvance<SequenceSlot>(index)) {
        return;
    }
    SequenceSlot& slot = sequences_[index];
    SequenceLock lock(*this, index);
    if (!countDownDelay(slot, dt)) {
        return;
    }
    slot.started = true;

    // Read once per pass: a callback that adds children may lengthen the sequence, and the loop
    // arithmetic below needs one fixed length.
    const float duration = slot.duration;
    // An empty or zero-length sequence plays its children to the end once and finishes, whatever
    // its loop count. The loop below could never use up time on it.
    if (duration <= kTimeTolerance) {
        if (driveChildren(index, duration, true)) {
            slot.completedLoops = 1;
            slot.position = duration;
            finishSequence(index, true);
        }
        return;
    }
    const float tol = tolerance(duration);
    float position = slot.position + dt;
    bool stepped = false;
    // Plays one loop per round so that children reach their ends in each. With a duration of 2,
    // endless Restart loops and a position of 5, it drives the playhead to 2, rewinds, drives to 2
    // again and stops at 1.
    for (;;) {
        const bool backward = isBackward(slot.loopType, slot.completedLoops);
        if (position < duration - tol) {
            slot.position = position;
            // On a backward loop the playhead is mirrored: 1 second into a 4 second loop, children
            // are placed at 3.
            if (!driveChildren(index, backward ? duration - position : position, !backward)) {
                return;
            }
            break;
        }
        slot.position = duration;
        if (!driveChildren(index, backward ? 0.0f : duration, !backward)) {
            return;
        }
        ++slot.completedLoops;
        stepped = true;
        position = std::max(0.0f, position - duration);
        if (slot.loops > 0 && slot.completedLoops >= static_cast<std::uint32_t>(slot.loops)) {
            finishSequence(index, true);
            return;
        }
        // Far behind: skip whole loops unplayed, an even number for Yoyo to keep direction.
        if (position >= 2.0f * duration) {
            // With a duration of 2 and 9 seconds left, this is 4 - 1 = 3 loops, leaving 3 seconds,
            // so one more full loop is still played before the partial one.
            auto skip = static_cast<std::uint64_t>(
                            std::min(static_cast<double>(position) / duration, kMaxLoopsPerStep)) -
                        1;
            if (slot.loops > 0) {
                // Holds one loop back, so the last loop is played and leaves the children at their
                // final values.
                skip = std::min<std::uint64_t>(skip, static_cast<std::uint32_t>(slot.loops) -
                                                         slot.completedLoops - 1);
            }
            if (slot.loopType == LoopType::Yoyo) {
                skip &= ~std::uint64_t{1};
            }
            slot.completedLoops += static_cast<std::uint32_t>(skip);
            position = std::max(0.0f, static_cast<float>(static_cast<double>(position) -
                                                         static_cast<double>(skip) * duration));
        }
        // After a Yoyo loop the children must stay at the end they reached, because the next loop
        // walks them back from there.
        if (slot.loopType != LoopType::Yoyo) {
            resetChildren(index);
        }
        slot.position = 0.0f;
    }
    // Both callbacks wait until the playhead has settled and run at most once per pass, however
    // many loops were crossed.
    if (slot.onUpdate && !guard<SequenceSlot>(index, [](SequenceSlot& s) { s.onUpdate(); })) {
        return;
    }
    if (stepped && slot.onStepComplete) {
        guard<SequenceSlot>(index, [](SequenceSlot& s) { s.onStepComplete(); });
    }
}

// Moves every child to the playhead `head`, children in start order going forward and in
// reverse order going back. Returns false if the sequence died meanwhile. A callback that
// changes the child list restarts the walk; children already visited are skipped.
bool TweenManager::driveChildren(std::uint32_t index, float head, bool forward) {
    SequenceSlot& slot = sequences_[index];
    const std::uint32_t generation = slot.generation;
    // A fresh stamp for this walk marks the children it has handled; that is what lets a restart
    // from the front skip them.
    const std::uint32_t stamp = ++stamp_;
    const float tol = tolerance(slot.duration);
    std::uint32_t version = slot.childVersion;
    std::uint32_t child = forward ? slot.firstChild : slot.lastChild;
    while (child != kNoIndex) {
        TweenSlot& c = tweens_[child];
        // Read before the child runs, since its callbacks may end it and clear its links.
        std::uint32_t next = forward ? c.nextSibling : c.prevSibling;
        if (c.stamp != stamp) {
            c.stamp = stamp;
            const float local = head - c.sequenceStart;
            if (forward && local < -tol) {
                break; // the rest start later still
            }
            // Children already finished need nothing going forward, and those not yet reached need
            // nothing going back. This keeps finished children from being set again on each pass.
            if (forward ? c.phase != ChildPhase::Done : c.phase != ChildPhase::Before) {
                driveChild(child, local, forward);
                if (!sequenceAlive(index, generation)) {
                    return false;
                }
                // The saved `next` may have been unlinked or moved elsewhere, so the walk cannot
                // trust it.
                if (slot.childVersion != version) {
                    version = slot.childVersion;
                    next = forward ? slot.firstChild : slot.lastChild;
                }
            }
        }
        child = next;
    }
    return true;
}

void TweenManager::driveChild(std::uint32_t child, float local, bool forward) {
    TweenSlot& slot = tweens_[child];
    if (isTargetDead(slot.target)) {
        killSlot<TweenSlot>(child, KillMode::Silent);
        return;
    }
    TweenLock lock(*this, child);
    // `local` counts from the child's place in the sequence, so taking off its delay gives the
    // time since its first loop began.
    const float time = local - slot.delay;
    const std::uint32_t loops = childLoops(slot);
    const float duration = slot.duration;
    const float span = duration * static_cast<float>(loops);
    const float tol = tolerance(span);
    if (forward && time < -tol) {
        return; // still in its own delay
    }
    if (!forward && time <= tol) {
        // Went back to (or before) its start.
        const bool wasPlayed = slot.phase != ChildPhase::Before && slot.started;
        slot.phase = ChildPhase::Before;
        slot.completedLoops = 0;
        slot.position = 0.0f;
        if (wasPlayed) {
            applyTween(child, 0, 0.0f);
        }
        return;
    }
    if (!slot.started && !startTween(child)) {
        return;
    }
    // A child with no duration is at its end as soon as it is reached, which also keeps the
    // division below away from zero.
    const bool atEnd = duration <= 0.0f || time >= span - tol;
    // Going back, but the playhead is still past this child's end: its final value already stands.
    if (!forward && atEnd && slot.phase == ChildPhase::Done) {
        return;
    }
    const std::uint32_t loopsBefore = slot.completedLoops;
    const bool wasDone = slot.phase == ChildPhase::Done;
    std::uint32_t loop = loops - 1;
    float progress = 1.0f;
    if (atEnd) {
        slot.position = duration;
        slot.completedLoops = loops;
    } else {
        const float t = std::max(0.0f, time);
        // With loops of 2 seconds and 3 of them, a time of 5 gives loop 2, position 1 and progress
        // 0.5. The minimum stops rounding near the end from naming a loop that does not exist.
        loop = std::min(static_cast<std::uint32_t>(t / duration), loops - 1);
        slot.position = t - static_cast<float>(loop) * duration;
        slot.completedLoops = loop;
        progress = std::min(1.0f, slot.position / duration);
    }
    // Done is set only on the way forward, so a child being walked back stays Inside and keeps
    // being driven until it is at its start.
    slot.phase = atEnd && forward ? ChildPhase::Done : ChildPhase::Inside;
    if (!applyTween(child, loop, progress)) {
        return;
    }
    // Loop and completion callbacks belong to forward travel. If one drive crosses several loops,
    // onStepComplete still runs once.
    if (forward && slot.completedLoops > loopsBefore && slot.onStepComplete &&
        !guard<TweenSlot>(child, [](TweenSlot& s) { s.onStepComplete(); })) {
        return;
    }
    if (forward && atEnd && !wasDone && slot.onComplete) {
        // While onComplete runs, a request to complete this child just kills it. The flag is
        // cleared afterwards because the child outlives its completion and may be played again in
        // the sequence's next loop.
        slot.completing = true;
        if (!guard<TweenSlot>(child, [](TweenSlot& s) { s.onComplete(); })) {
            return;
        }
        slot.completing = false;
    }
}

// Rewinds the bookkeeping without calling setters. The started flag stays set, so later loops
// reuse the value captured the first time instead of reading where the last loop left the object.
void TweenManager::resetChildren(std::uint32_t index) {
    for (std::uint32_t c = sequences_[index].firstChild; c != kNoIndex;
         c = tweens_[c].nextSibling) {
        TweenSlot& child = tweens_[c];
        child.phase = ChildPhase::Before;
        child.completedLoops = 0;
        child.position = 0.0f;
    }
}

void TweenManager::finishSequence(std::uint32_t index, bool stepped) {
    SequenceLock lock(*this, index);
    SequenceSlot& slot = sequences_[index];
    // Set before onUpdate, so a completion requested from there ends the sequence rather than
    // starting a second finish.
    slot.completing = true;
    if (slot.onUpdate && !guard<SequenceSlot>(index, [](SequenceSlot& s) { s.onUpdate(); })) {
        return;
    }
    fireCompletion<SequenceSlot>(index, stepped);
}

void TweenManager::completeSequence(std::uint32_t index) {
    SequenceLock lock(*this, index);
    if (!mayComplete<SequenceSlot>(index)) {
        return;
    }
    SequenceSlot& slot = sequences_[index];
    slot.started = true;
    slot.delayLeft = 0.0f;
    // An endless sequence stops at the end of the loop in progress; one with 4 loops ends on index
    // 3.
    const std::uint32_t finalLoop = slot.loops < 0
                                        ? slot.completedLoops
                                        : static_cast<std::uint32_t>(std::max(slot.loops, 1) - 1);
    const bool finalBackward = isBackward(slot.loopType, finalLoop);
    const bool nowBackward = isBackward(slot.loopType, slot.completedLoops);
    // A final forward loop needs one drive to the end. A Yoyo with 2 loops completed during loop 0
    // needs two drives, to the end and then back to 0; if it is already going back, the second
    // alone is enough. Other loops in between are not played, so their callbacks do not fire.
    if ((!finalBackward || !nowBackward) && !driveChildren(index, slot.duration, true)) {
        return;
    }
    if (finalBackward && !driveChildren(index, 0.0f, false)) {
        return;
    }
    slot.completedLoops = finalLoop + 1;
    slot.position = slot.duration;
    finishSequence(index, false);
}

// Keeps children ordered by start time; equal starts stay in the order they were added.
void TweenManager::linkChild(std::uint32_t sequence, std::uint32_t child) {
    SequenceSlot& owner = sequences_[sequence];
    TweenSlot& c = tweens_[child];
    // Searches from the tail, where appended tweens belong. With starts 0, 2 and 5, a new child at
    // 2 stops at the existing 2 and goes after it, because the comparison is strict.
    std::uint32_t after = owner.lastChild;
    while (after != kNoIndex && tweens_[after].sequenceStart > c.sequenceStart) {
        after = tweens_[after].prevSibling;
    }
    const std::uint32_t before = after == kNoIndex ? owner.firstChild : tweens_[after].nextSibling;
    c.sequence = sequence;
    c.prevSibling = after;
    c.nextSibling = before;
    (after == kNoIndex ? owner.firstChild : tweens_[after].nextSibling) = child;
    (before == kNoIndex ? owner.lastChild : tweens_[before].prevSibling) = child;
    // Tells a driveChildren walk in progress that its saved position may be stale.
    ++owner.childVersion;
}

void TweenManager::unlinkChild(std::uint32_t child) {
    // The child must be in a sequence, as its owner index is used unchecked. Clearing that index
    // afterwards is what marks the tween as having no owner.
    TweenSlot& c = tweens_[child];
    SequenceSlot& owner = sequences_[c.sequence];
    (c.prevSibling == kNoIndex ? owner.firstChild : tweens_[c.prevSibling].nextSibling) =
        c.nextSibling;
    (c.nextSibling == kNoIndex ? owner.lastChild : tweens_[c.nextSibling].prevSibling) =
        c.prevSibling;
    c.sequence = kNoIndex;
    c.prevSibling = kNoIndex;
    c.nextSibling = kNoIndex;
    ++owner.childVersion;
}

std::uint32_t TweenManager::findChildWithTarget(std::uint32_t sequence, TargetId target,
                                                std::uint64_t serialLimit) {
    for (std::uint32_t c = sequences_[sequence].firstChild; c != kNoIndex;
         c = tweens_[c].nextSibling) {
        if (tweens_[c].target == target && tweens_[c].serial <= serialLimit) {
            return c;
        }
    }
    return kNoIndex;
}

// --- Control -----------------------------------------------------------------------------------

bool TweenManager::kill(TweenHandle handle, bool complete) {
    if (!isActive(handle)) {
        return false;
    }
    // Rebuilds the form the active list uses, so handles and list walks share one way to end
    // things.
    endRef(handle.index() | (handle.isSequence() ? kSequenceRef : 0u), complete);
    return true;
}

std::size_t TweenManager::killTarget(TargetId target, bool complete) {
    // Untargeted tweens all carry this value, so going on would end every one of them.
    if (target == kNoTarget) {
        return 0;
    }
    // Children created by callbacks from here on have higher serials and are spared; otherwise an
    // onKill that adds a replacement with the same target could keep the inner loop going forever.
    const std::uint64_t serialLimit = serial_;
    std::size_t count = 0;
    CursorScope cursor(*this);
    std::uint32_t ref = 0;
    while (cursor.next(ref)) {
        if ((ref & kSequenceRef) == 0) {
            if (tweens_[ref].target == target) {
                endSlot<TweenSlot>(ref, complete);
                ++count;
            }
            continue;
        }
        const std::uint32_t index = ref & ~kSequenceRef;
        SequenceSlot& slot = sequences_[index];
        // Ending a sequence by its own target takes its children too and counts as one. Otherwise
        // just the matching children end, and the sequence plays on.
        if (slot.target == target) {
            endSlot<SequenceSlot>(index, complete);
            ++count;
            continue;
        }
        SequenceLock lock(*this, index);
        const std::uint32_t generation = slot.generation;
        std::uint32_t child = kNoIndex;
        // Searches from the first child each time, because the callbacks of the child just ended
        // may have changed the list or killed the sequence. The lock keeps the slot from being
        // reused meanwhile.
        while (sequenceAlive(index, generation) &&
               (child = findChildWithTarget(index, target, serialLimit)) != kNoIndex) {
            endSlot<TweenSlot>(child, complete);
            ++count;
        }
    }
    return count;
}

std::size_t TweenManager::killAll(bool complete) {
    std::size_t count = 0;
    CursorScope cursor(*this);
    std::uint32_t ref = 0;
    while (cursor.next(ref)) {
        endRef(ref, complete);
        // Children are not in the list, so a sequence counts as one however many tweens it holds.
        ++count;
    }
    return count;
}

bool TweenManager::isActive(TweenHandle handle) const {
    return handle.isSequence() ? sequenceSlot(handle) != nullptr : tweenSlot(handle) != nullptr;
}

bool TweenManager::isPlaying(TweenHandle handle) const {
    if (handle.isSequence()) {
        const SequenceSlot* slot = sequenceSlot(handle);
        return slot != nullptr && !slot->paused;
    }
    const TweenSlot* slot = tweenSlot(handle);
    if (slot == nullptr) {
        return false;
    }
    // A child has no pause of its own and reports that of its sequence.
    return slot->sequence != kNoIndex ? !sequences_[slot->sequence].paused : !slot->paused;
}

bool TweenManager::setPaused(TweenHandle handle, bool paused) {
    if (SequenceSlot* slot = sequenceSlot(handle)) {
        slot->paused = paused;
        return true;
    }
    TweenSlot* slot = tweenSlot(handle);
    // Pausing a single child would put it out of step with the playhead, so the call is refused;
    // pause the sequence instead.
    if (slot == nullptr || slot->sequence != kNoIndex) {
        return false;
    }
    slot->paused = paused;
    return true;
}

float TweenManager::elapsed(TweenHandle handle) const {
    return readSlot(handle, 0.0f, [](const auto& slot) {
        return static_cast<float>(slot.completedLoops) * slot.duration + slot.position;
    });
}

float TweenManager::duration(TweenHandle handle) const {
    // The length of one loop, without the delay or the loop count; an ended handle gives 0.
    return readSlot(handle, 0.0f, [](const auto& slot) { return slot.duration; });
}

int TweenManager::completedLoops(TweenHandle handle) const {
    return readSlot(handle, 0,
                    [](const auto& slot) { return static_cast<int>(slot.completedLoops); });
}

TweenStats TweenManager::stats() const {
    TweenStats stats;
    stats.tweenCapacity = tweens_.capacity();
    stats.sequenceCapacity = sequences_.capacity();
    stats.activeListCapacity = active_.capacity();
    stats.liveTweens = tweens_.inUse();
    stats.liveSequences = sequences_.inUse();
    stats.growthEvents = growthEvents_;
    return stats;
}

// --- Active list ---------------------------------------------------------------------------

std::uint32_t& TweenManager::activePosOf(std::uint32_t ref) {
    return (ref & kSequenceRef) != 0 ? sequences_[ref & ~kSequenceRef].activePos
                                     : tweens_[ref].activePos;
}

std::uint32_t TweenManager::appendActive(std::uint32_t ref) {
    // Squeezes out tombstones before letting the vector allocate. This can happen in the middle of
    // a pass, which is why compaction has to remap open cursors.
    if (active_.size() == active_.capacity() && tombstones_ > 0) {
        compactActive();
    }
    if (active_.size() == active_.capacity()) {
        noteGrowth("active tween list");
    }
    active_.push_back(ref);
    return static_cast<std::uint32_t>(active_.size() - 1);
}

// Takes the slot's own field by reference so it can be cleared too, which makes a second removal
// harmless. Overwriting instead of erasing keeps all other positions valid.
void TweenManager::removeActive(std::uint32_t& activePos) {
    if (activePos != kNoIndex) {
        active_[activePos] = kTombstone;
        ++tombstones_;
        activePos = kNoIndex;
    }
}

void TweenManager::compactActive() {
    // An entry's new position is the number of live entries before it. In [A, gone, B, gone, C], a
    // cursor with next 3 and end 5 becomes next 2 and end 3, so C is still the one to come.
    const auto liveBefore = [this](std::size_t position) {
        return static_cast<std::size_t>(
            std::count_if(active_.begin(), active_.begin() + static_cast<std::ptrdiff_t>(position),
                          [](std::uint32_t ref) { return ref != kTombstone; }));
    };
    // Must come before the entries move, as the counting relies on the tombstones still being in
    // place.
    for (ActiveCursor& cursor : cursors_) {
        cursor.next = liveBefore(cursor.next);
        cursor.end = liveBefore(cursor.end);
    }
    std::size_t kept = 0;
    for (const std::uint32_t ref : active_) {
        if (ref != kTombstone) {
            // Compacting in place works because `kept` never gets ahead of the entry being read.
            active_[kept] = ref;
            activePosOf(ref) = static_cast<std::uint32_t>(kept);
            ++kept;
        }
    }
    // Shrinking a vector keeps its capacity, so the freed room is reused without allocating.
    active_.resize(kept);
    tombstones_ = 0;
}

// --- Reporting -----------------------------------------------------------------------------

void TweenManager::noteGrowth(const char* what) {
    // Counted even before setCapacity is called, so stats can show how much room a program needs.
    ++growthEvents_;
    if (capacitySet_) {
        warn(std::string(what) + " storage grew past the capacity set with setCapacity (" +
             std::to_string(tweens_.capacity()) + " tweens, " +
             std::to_string(sequences_.capacity()) + " sequences)");
    }
}

void TweenManager::reportCurrentException(std::string_view context) {
    std::string message(context);
    try {
        // Rethrows the exception being handled to learn its type, so this may be called only from
        // inside a catch block; elsewhere it would terminate the program.
        throw;
    } catch (const std::exception& e) {
        message += " threw: ";
        message += e.what();
    } catch (...) {
        message += " threw a non-standard exception";
    }
    message += "; the tween was killed";
    reportError(message);
}

void TweenManager::reportError(std::string_view message) {
    if (!errorHandler_) {
        // The precision argument is needed because a string_view does not have to end in a null
        // character.
        std::fprintf(stderr, "tween: %.*s\n", static_cast<int>(message.size()), message.data());
        return;
    }
    try {
        errorHandler_(message);
    } catch (...) { // a failing error sink must not break the tween pass
    }
}

void TweenManager::warn(std::string_view message) {
    if (!warningHandler_) {
        std::fprintf(stderr, "tween: %.*s\n", static_cast<int>(message.size()), message.data());
        return;
    }
    // As with errors, an exception from the handler is swallowed, since this can run while a slot
    // is being opened inside a callback.
    try {
        warningHandler_(message);
    } catch (...) {
    }
}

} // namespace engine::tween
