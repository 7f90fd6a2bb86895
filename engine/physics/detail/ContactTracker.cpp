/*
 * Works out which collider pairs started or stopped touching in a step and tells the listener
 * components on both sides. Candidates are collected first, then update() compares them with
 * pairs_ and queues the differences, and dispatch() makes the calls. The two halves are separate
 * because callbacks may destroy colliders, so the queues hold ids that are resolved again just
 * before use. pairs_ has to stay sorted by key: the merge, find() and the test for an unchanged
 * step all rely on it. Manifolds are read during update() alone; delivery works from copies.
 */
#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/object/ObjectTable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>
#include <array>
#include <exception>

namespace engine::physics::detail {

namespace {

// The ids kept here are always taken from objects of type T, and a live id names the object it
// was taken from: no dynamic_cast needed.
template <class T>
T* resolve(std::uint64_t packed) {
    return static_cast<T*>(
        object::ObjectTable::resolveCurrent(object::ObjectId::fromPacked(packed)));
}

template <class T>
T* resolve(object::ObjectId id) {
    return resolve<T>(id.packed());
}

// Listener components of up to two objects; ids, so that a callback destroying or adding
// components does not leave us holding stale pointers.
class ListenerIds {
public:
    // Adds to what is already held, so notify() can gather two objects. The objects must differ,
    // or a listener would be called twice.
    void collect(const core::SceneObject& object) {
        for (core::Component* component : object.components()) {
            if (dynamic_cast<CollisionListener*>(component) != nullptr) {
                add(component->id());
            }
        }
    }
    template <class Fn>
    void forEach(Fn&& fn) const {
        for (int i = 0; i < count_; ++i) {
            fn(fixed_[static_cast<std::size_t>(i)]);
        }
        for (object::ObjectId id : overflow_) {
            fn(id);
        }
    }

private:
    // The first 16 ids fit in the array without a heap allocation; the 17th and later go to
    // overflow_, which forEach() visits last, so the order of collection is kept.
    void add(object::ObjectId id) {
        if (count_ < static_cast<int>(fixed_.size())) {
            fixed_[static_cast<std::size_t>(count_++)] = id;
        } else {
            overflow_.push_back(id);
        }
    }

    std::array<object::ObjectId, 16> fixed_{};
    int count_ = 0;
    std::vector<object::ObjectId> overflow_;
};

// Calls `call` on the listeners of `self`'s object and, when `bodyId` names a body on another
// object, on those of the body's object.
template <class Fn>
void notify(Collider& self, object::ObjectId bodyId, Fn&& call) {
    // All ids are gathered before the first call, so a listener added by a callback is not called
    // for this event.
    ListenerIds ids;
    core::SceneObject& own = self.sceneObject();
    ids.collect(own);
    if (auto* body = resolve<Rigidbody>(bodyId); body != nullptr && &body->sceneObject() != &own) {
        ids.collect(body->sceneObject());
    }
    ids.forEach([&](object::ObjectId id) {
        // Looked up again right before each call, because an earlier callback may have destroyed
        // or disabled this component.
        auto* component = resolve<core::Component>(id);
        if (component == nullptr || component->isDestroyRequested() ||
            !component->isActiveAndEnabled()) {
            return;
        }
        auto* listener = dynamic_cast<CollisionListener*>(component);
        // An exception stops here, so the remaining listeners and the remaining queued events
        // still get their turn.
        try {
            call(*listener);
        } catch (const std::exception& error) {
            log::Log::exception(error, "physics callback of '" + own.name() + "'");
        } catch (...) {
            log::Log::error("unknown exception in a physics callback of '" + own.name() + "'");
        }
    });
}

// The contact as the other side sees it: velocity and normals change sign, while points and
// separations hold for both. otherBody is still the one copied from side a's view, so the caller
// has to set it.
Contact mirrored(const Contact& contact) {
    Contact other = contact;
    std::swap(other.collider, other.otherCollider);
    other.relativeVelocity = -contact.relativeVelocity;
    for (int i = 0; i < contact.pointCount; ++i) {
        other.pointBuffer[static_cast<std::size_t>(i)].normal =
            -contact.pointBuffer[static_cast<std::size_t>(i)].normal;
    }
    return other;
}

} // namespace

ContactTracker::ContactTracker() {
    candidates_.reserve(256);
    arrival_.reserve(256);
    pairs_.reserve(256);
    merged_.reserve(256);
    begins_.reserve(64);
    ends_.reserve(64);
}

// Fills in side a's view. The normal ends up pointing towards side a in both cases: a is the
// manifold's first body when not swapped, and the flip makes up for it being the second.
void ContactTracker::fillContact(const TouchingPair& touching, Contact& contact) {
    const btPersistentManifold& manifold = *touching.manifold;
    int count = std::min(manifold.getNumContacts(), Contact::kMaxPoints);
    for (int i = 0; i < count; ++i) {
        const btManifoldPoint& point = manifold.getContactPoint(i);
        // Bullet's normal points from the manifold's second body to its first.
        btVector3 normal = touching.swapped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
        ContactPoint& out = contact.pointBuffer[static_cast<std::size_t>(i)];
        // The two surface points lie apart by the separation; their midpoint favours neither side.
        out.point = fromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
        out.normal = fromBt(normal);
        out.separation = point.getDistance();
    }
    contact.pointCount = count;
    contact.relativeVelocity = fromBt(touching.velocityA - touching.velocityB);
}

void ContactTracker::update() {
    // Events not yet dispatched are lost here, so dispatch() has to run before the next update().
    begins_.clear();
    ends_.clear();
    // A resting scene reports the same manifolds in the same order step after step: then the
    // touching pairs are those of the last step too, and there is nothing to sort.
    if (steady_ && sameArrivalAsLastStep()) {
        for (PairState& pair : pairs_) {
            pair.missed = 0;
        }
        candidates_.clear();
        return;
    }
    // Recorded before the sort, because the shortcut above compares keys in the order they came,
    // duplicates included.
    arrival_.clear();
    for (const TouchingPair& touching : candidates_) {
        arrival_.push_back(touching.key);
    }
    // By key and, of several manifolds of one pair, a close one first: unique() keeps it.
    std::sort(candidates_.begin(), candidates_.end(),
              [](const TouchingPair& x, const TouchingPair& y) {
                  if (x.key.a != y.key.a) {
                      return x.key.a < y.key.a;
                  }
                  if (x.key.b != y.key.b) {
                      return x.key.b < y.key.b;
                  }
                  // The flags differ here, so a non-trigger key sorts first. This must agree with
                  // PairKey's own ordering, which the merge below uses.
                  if (x.key.trigger != y.key.trigger) {
                      return y.key.trigger;
                  }
                  return x.close && !y.close;
              });
    auto last =
        std::unique(candidates_.begin(), candidates_.end(),
                    [](const TouchingPair& x, const TouchingPair& y) { return x.key == y.key; });
    candidates_.erase(last, candidates_.end());

    // Keys alone decide: `close` matters only to a pair that has not begun, and here each
    // candidate matches one that has.
    steady_ = sameKeysAsTouching();
    if (steady_) {
        // The usual step: the same pairs touch as before; nothing begins or ends.
        for (PairState& pair : pairs_) {
            pair.missed = 0;
        }
        candidates_.clear();
        return;
    }
    // One pass over two sorted lists. With keys P < Q < R, old pairs P, R and candidates Q, R: P
    // is missing, Q is new and R is kept. Taking the smaller key each time leaves merged_ sorted
    // too.
    merged_.clear();
    std::size_t old = 0;
    std::size_t now = 0;
    while (old < pairs_.size() || now < candidates_.size()) {
        if (now == candidates_.size() ||
            (old < pairs_.size() && pairs_[old].key < candidates_[now].key)) {
            PairState& missing = pairs_[old++];
            // With kGraceSteps at 1, the first absent step raises missed from 0 to 1 and keeps the
            // pair; a second in a row finds 1 < 1 false and ends it.
            if (missing.missed < kGraceSteps) {
                ++missing.missed;
                merged_.push_back(missing);
            } else {
                ends_.push_back(missing);
            }
        } else if (old == pairs_.size() || candidates_[now].key < pairs_[old].key) {
            const TouchingPair& touching = candidates_[now++];
            // Not stored, so it is judged afresh each step until it is close; steady_ stays false
            // while it is reported.
            if (!touching.close) {
                continue;
            }
            PairState state{touching.key, touching.bodyA, touching.bodyB};
            merged_.push_back(state);
            PairEvent& event = begins_.emplace_back();
            event.pair = state;
            // Copied now because the event does not keep the manifold pointer.
            fillContact(touching, event.contact);
        } else {
            // Continues the old state rather than the candidate's, so the announced flags survive
            // and the eventual end reaches the sides that heard the begin.
            PairState& kept = merged_.emplace_back(pairs_[old++]);
            kept.missed = 0;
            ++now;
        }
    }
    // Swapping keeps the capacity of both buffers for later steps.
    pairs_.swap(merged_);
    candidates_.clear();
}

bool ContactTracker::sameArrivalAsLastStep() const {
    if (candidates_.size() != arrival_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < arrival_.size(); ++i) {
        if (!(candidates_[i].key == arrival_[i])) {
            return false;
        }
    }
    return true;
}

// Expects candidates_ sorted and without duplicates. A pair in its grace step is still in pairs_,
// so its absence fails the test and the merge gets to count it.
bool ContactTracker::sameKeysAsTouching() const {
    if (candidates_.size() != pairs_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
        if (!(candidates_[i].key == pairs_[i].key)) {
            return false;
        }
    }
    return true;
}

// Binary search; null when the pair has ended. The pointer holds only until pairs_ changes, so it
// must be fetched again after callbacks.
ContactTracker::PairState* ContactTracker::find(const PairKey& key) {
    auto it =
        std::lower_bound(pairs_.begin(), pairs_.end(), key,
                         [](const PairState& state, const PairKey& k) { return state.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void ContactTracker::dispatch() {
    // Callbacks may end pairs (colliderLeaving) but never queue events: the queues are stable.
    for (const PairState& pair : ends_) {
        // These pairs have already left pairs_, so a collider leaving during a callback cannot end
        // them a second time.
        auto* a = resolve<Collider>(pair.key.a);
        auto* b = resolve<Collider>(pair.key.b);
        if (a != nullptr && b != nullptr) {
            deliverEnd(pair, *a, *b);
        }
    }
    ends_.clear();
    for (const PairEvent& event : begins_) {
        deliverBegin(event);
    }
    begins_.clear();
}

void ContactTracker::deliverBegin(const PairEvent& event) {
    const PairKey key = event.pair.key;
    auto* a = resolve<Collider>(key.a);
    auto* b = resolve<Collider>(key.b);
    PairState* state = find(key);
    if (a == nullptr || b == nullptr || state == nullptr) {
        return; // ended before it could be announced
    }
    // Set before the calls: if one of them ends the pair, side a still hears the end, while side
    // b, not yet told, hears neither.
    state->announcedA = true;
    Contact contact = event.contact;
    contact.collider = a;
    contact.otherCollider = b;
    contact.otherBody = resolve<Rigidbody>(event.pair.bodyB);
    notify(*a, event.pair.bodyA, [&](CollisionListener& listener) {
        if (key.trigger) {
            listener.onTriggerEnter(*b);
        } else {
            listener.onContactBegin(contact);
        }
    });
    // Side a's callbacks may have ended the pair or destroyed a side.
    a = resolve<Collider>(key.a);
    b = resolve<Collider>(key.b);
    state = find(key);
    if (a == nullptr || b == nullptr || state == nullptr) {
        return;
    }
    state->announcedB = true;
    Contact seenByB = mirrored(contact);
    seenByB.collider = b;
    seenByB.otherCollider = a;
    seenByB.otherBody = resolve<Rigidbody>(event.pair.bodyA);
    notify(*b, event.pair.bodyB, [&](CollisionListener& listener) {
        if (key.trigger) {
            listener.onTriggerEnter(*a);
        } else {
            listener.onContactBegin(seenByB);
        }
    });
}

// `pair` must not be an element of pairs_, which callbacks can change; the callers pass one from
// ends_ or from a local list. The contact names the colliders and the other body, but no points
// are filled in.
void ContactTracker::deliverEnd(const PairState& pair, Collider& a, Collider& b) {
    auto end = [&](Collider& self, object::ObjectId selfBody, Collider& other,
                   object::ObjectId otherBody) {
        Contact contact;
        contact.collider = &self;
        contact.otherCollider = &other;
        contact.otherBody = resolve<Rigidbody>(otherBody);
        object::ObjectId otherId = other.id();
        notify(self, selfBody, [&](CollisionListener& listener) {
            // An earlier listener may have destroyed the other side outright.
            auto* live = resolve<Collider>(otherId);
            if (live == nullptr) {
                return;
            }
            if (pair.key.trigger) {
                listener.onTriggerExit(*live);
            } else {
                listener.onContactEnd(contact);
            }
        });
    };
    // Ids are taken while both references are valid, since side a's callbacks may destroy either
    // collider.
    object::ObjectId idA = a.id();
    object::ObjectId idB = b.id();
    if (pair.announcedA) {
        end(a, pair.bodyA, b, pair.bodyB);
    }
    auto* liveA = resolve<Collider>(idA);
    auto* liveB = resolve<Collider>(idB);
    if (pair.announcedB && liveA != nullptr && liveB != nullptr) {
        end(*liveB, pair.bodyB, *liveA, pair.bodyA);
    }
}

void ContactTracker::colliderLeaving(Collider& collider, bool notifyListeners) {
    // Otherwise the next update() could see the same arrival order, take the shortcut and never
    // notice that pairs were removed.
    steady_ = false;
    const std::uint64_t id = collider.id().packed();
    std::vector<PairState> ended;
    // Pairs are removed before any callback runs, so a nested call for the same collider finds
    // nothing left to end. Erasing keeps the rest in sorted order.
    std::erase_if(pairs_, [&](const PairState& pair) {
        if (pair.key.a != id && pair.key.b != id) {
            return false;
        }
        ended.push_back(pair);
        return true;
    });
    // Even then, a begin still queued for these pairs is dropped, because deliverBegin() no longer
    // finds them.
    if (!notifyListeners) {
        return;
    }
    for (const PairState& pair : ended) {
        auto* a = resolve<Collider>(pair.key.a);
        auto* b = resolve<Collider>(pair.key.b);
        if (a != nullptr && b != nullptr) {
            deliverEnd(pair, *a, *b);
        }
    }
}

// Forgets all pairs without any end callbacks. Not to be called from a callback, as dispatch() may
// be walking the queues emptied here.
void ContactTracker::clear() {
    steady_ = false;
    arrival_.clear();
    candidates_.clear();
    pairs_.clear();
    begins_.clear();
    ends_.clear();
}

} // namespace engine::physics::detail
