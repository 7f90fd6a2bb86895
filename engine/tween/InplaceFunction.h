#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

// A type-erased callable stored inside the object itself: it never touches the heap. A callable
// that does not fit (a lambda capturing too much) fails to compile instead of silently
// allocating; capture pointers or references to larger state.
//
// Move-only. Invoking an empty function is a programming error (checked by the caller through
// operator bool); the tween code always checks before calling.
template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    static constexpr std::size_t kCapacity = Capacity;
    static constexpr std::size_t kAlignment = alignof(std::max_align_t);

    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InplaceFunction> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>)
        InplaceFunction(F&& f) { // NOLINT(google-explicit-constructor): lambdas convert implicitly
        emplace(std::forward<F>(f));
    }

    InplaceFunction(InplaceFunction&& other) noexcept { moveFrom(other); }

    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            reset();
            moveFrom(other);
        }
        return *this;
    }

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, InplaceFunction> &&
             std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>) InplaceFunction&
    operator=(F&& f) {
        reset();
        emplace(std::forward<F>(f));
        return *this;
    }

    InplaceFunction& operator=(std::nullptr_t) noexcept {
        reset();
        return *this;
    }

    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;

    ~InplaceFunction() { reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    R operator()(Args... args) { return ops_->invoke(storage_, std::forward<Args>(args)...); }

    void reset() noexcept {
        if (ops_ != nullptr) {
            if (ops_->destroy != nullptr) {
                ops_->destroy(storage_);
            }
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*moveTo)(void* from, void* to) noexcept; // move-constructs into `to`, destroys `from`
        void (*destroy)(void*) noexcept;               // null when trivially destructible
    };

    template <class F>
    static constexpr Ops kOpsFor = {
        [](void* self, Args&&... args) -> R {
            return std::invoke(*static_cast<F*>(self), std::forward<Args>(args)...);
        },
        [](void* from, void* to) noexcept {
            F* source = static_cast<F*>(from);
            ::new (to) F(std::move(*source));
            source->~F();
        },
        std::is_trivially_destructible_v<F>
            ? nullptr
            : +[](void* self) noexcept { static_cast<F*>(self)->~F(); },
    };

    template <class F>
    void emplace(F&& f) {
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= Capacity,
                      "callable does not fit in InplaceFunction: capture less (pointers or "
                      "references to the state instead of copies)");
        static_assert(alignof(Stored) <= kAlignment,
                      "callable is over-aligned for InplaceFunction");
        static_assert(std::is_nothrow_move_constructible_v<Stored>,
                      "callable must be nothrow move constructible");
        if constexpr (std::is_pointer_v<Stored> || std::is_member_pointer_v<Stored>) {
            if (f == nullptr) {
                return;
            }
        }
        ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
        ops_ = &kOpsFor<Stored>;
    }

    void moveFrom(InplaceFunction& other) noexcept {
        if (other.ops_ != nullptr) {
            other.ops_->moveTo(other.storage_, storage_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    // The ops pointer comes first so the emptiness check shares a cache line with the call.
    const Ops* ops_ = nullptr;
    alignas(kAlignment) std::byte storage_[Capacity];
};

// The tween records budget one cache line per stored callable.
static_assert(sizeof(InplaceFunction<void(), 48>) == 64);

} // namespace engine::tween
