#pragma once

#include "engine/math/Curve.h"
#include "engine/tween/TweenManager.h"

#include <concepts>
#include <type_traits>
#include <utility>

namespace engine::tween {

// Fluent set-up of a just-created tween of value type T (void for delayed calls). Every call
// is a no-op once the tween has ended. Converts to its TweenHandle.
//
// Settings are meant to be made at creation, before the tween runs or joins a sequence (a
// sequence measures a child's span when the child is added).
template <class T>
class TweenBuilder {
public:
    TweenBuilder(TweenManager& manager, TweenHandle handle) : manager_(&manager), handle_(handle) {}

    TweenBuilder& ease(Ease ease) {
        if (auto* slot = this->slot()) {
            slot->ease = ease;
            slot->customEase.reset();
        }
        return *this;
    }

    // Custom ease: any float(float) callable mapping time in [0, 1] to progress, stored inline.
    template <class F>
    requires std::is_invocable_r_v < float, std::decay_t<F>
    &, float > TweenBuilder& ease(F&& curve) {
        if (auto* slot = this->slot()) {
            slot->customEase = std::forward<F>(curve);
        }
        return *this;
    }

    // Eases with an animation curve sampled over time [0, 1]; the curve must outlive the
    // tween. Null returns to the ease enum.
    TweenBuilder& ease(const math::Curve* curve) {
        if (auto* slot = this->slot()) {
            if (curve != nullptr) {
                slot->customEase = [curve](float t) {
                    return curve->evaluate(t);
                };
            } else {
                slot->customEase.reset();
            }
        }
        return *this;
    }

    // How far the Back eases overshoot (default kDefaultOvershoot).
    TweenBuilder& overshoot(float amount) {
        if (auto* slot = this->slot()) {
            slot->overshoot = amount;
        }
        return *this;
    }

    TweenBuilder& delay(float seconds) {
        if (auto* slot = this->slot()) {
            manager_->setTweenDelay(*slot, seconds);
        }
        return *this;
    }

    // `count` loops in all (kInfiniteLoops for endless); 1 plays once.
    TweenBuilder& loops(int count, LoopType type = LoopType::Restart) {
        if (auto* slot = this->slot()) {
            slot->loops = count < 0 ? kInfiniteLoops : (count == 0 ? 1 : count);
            slot->loopType = type;
        }
        return *this;
    }

    // Runs on unscaled real time instead of game time.
    TweenBuilder& realTime(bool enabled = true) {
        if (auto* slot = this->slot()) {
            slot->realTime = enabled;
        }
        return *this;
    }

    TweenBuilder& paused(bool enabled = true) {
        if (auto* slot = this->slot()) {
            slot->paused = enabled;
        }
        return *this;
    }

    // Ties the tween to a scene object: killTarget() finds it and it dies silently with it.
    TweenBuilder& target(TargetId id) {
        if (auto* slot = this->slot()) {
            slot->target = id;
        }
        return *this;
    }

    template <class F>
    requires std::invocable < std::decay_t<F>
    & > TweenBuilder& onUpdate(F&& callback) {
        return setCallback(&detail::TweenSlot::onUpdate, std::forward<F>(callback));
    }
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > TweenBuilder& onStepComplete(F&& callback) {
        return setCallback(&detail::TweenSlot::onStepComplete, std::forward<F>(callback));
    }
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > TweenBuilder& onComplete(F&& callback) {
        return setCallback(&detail::TweenSlot::onComplete, std::forward<F>(callback));
    }
    template <class F>
    requires std::invocable < std::decay_t<F>
    & > TweenBuilder& onKill(F&& callback) {
        return setCallback(&detail::TweenSlot::onKill, std::forward<F>(callback));
    }

    TweenHandle handle() const { return handle_; }
    operator TweenHandle() const { return handle_; } // NOLINT(google-explicit-constructor)

private:
    detail::TweenSlot* slot() const { return manager_->tweenSlot(handle_); }

    template <class F>
    TweenBuilder& setCallback(detail::Callback detail::TweenSlot::*member, F&& callback) {
        if (auto* slot = this->slot()) {
            slot->*member = std::forward<F>(callback);
        }
        return *this;
    }

    TweenManager* manager_;
    TweenHandle handle_;
};

// --- TweenManager creation templates (they need TweenBuilder complete) ---

template <TweenValue T, class Getter, class Setter>
TweenBuilder<T> TweenManager::to(Getter&& getter, Setter&& setter, const T& end, float duration) {
    using Traits = TweenValueTraits<T>;
    using G = std::decay_t<Getter>;
    using S = std::decay_t<Setter>;
    static_assert(std::is_invocable_v<G&> && std::is_convertible_v<std::invoke_result_t<G&>, T>,
                  "the getter must be callable with no arguments and return the tweened type");
    static_assert(std::is_invocable_v<S&, T>, "the setter must accept the tweened type");

    const TweenHandle handle = createTween(Traits::kComponents, Traits::kIncremental, duration);
    detail::TweenSlot& slot = *tweenSlot(handle);
    Traits::store(end, slot.end);
    slot.getter = [g = std::forward<Getter>(getter)](float* out) mutable {
        Traits::store(static_cast<T>(g()), out);
    };
    slot.setter = [s = std::forward<Setter>(setter)](const float* a, const float* b,
                                                     float t) mutable {
        s(t == 1.0f ? Traits::load(b) : Traits::interpolate(Traits::load(a), Traits::load(b), t));
    };
    return TweenBuilder<T>(*this, handle);
}

template <TweenValue T, class Getter, class Setter>
TweenBuilder<T> TweenManager::from(Getter&& getter, Setter&& setter, const T& start,
                                   float duration) {
    TweenBuilder<T> builder =
        to<T>(std::forward<Getter>(getter), std::forward<Setter>(setter), start, duration);
    detail::TweenSlot& slot = *tweenSlot(builder.handle());
    TweenValueTraits<T>::store(start, slot.start);
    slot.isFrom = true;
    return builder;
}

template <class F>
requires std::invocable < std::decay_t<F>
& > TweenBuilder<void> TweenManager::delayedCall(float delay, F&& callback, bool realTime) {
    const TweenHandle handle = createTween(0, false, delay);
    detail::TweenSlot& slot = *tweenSlot(handle);
    slot.onComplete = std::forward<F>(callback);
    slot.realTime = realTime;
    return TweenBuilder<void>(*this, handle);
}

} // namespace engine::tween
