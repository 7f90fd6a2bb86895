#pragma once

#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace CorvaneTools::Core {

// A callable with an identity, so that a callback list can later remove "the same handler".
// Two delegates are equal when they call
//  - the same free function (every delegate made from that function pointer), or
//  - the same member function on the same object (Delegate(&object, &Class::method)), or
//  - are copies of one delegate made from any other callable (a lambda stored in a variable
//    and added twice is removed by that variable; two separately written lambdas never match).
template <class... Args>
class Delegate {
public:
    Delegate() = default;

    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, Delegate> &&
             std::is_invocable_v<std::remove_cvref_t<F>&, Args...>)
        Delegate(F&& callable) // NOLINT(google-explicit-constructor): a lambda is a handler
        : function_(std::forward<F>(callable)) {
        using Plain = std::decay_t<F>; // a function (reference) decays to its pointer
        if constexpr (std::is_pointer_v<Plain> &&
                      std::is_function_v<std::remove_pointer_t<Plain>>) {
            identity_.kind = &kindTag<Plain>;
            const Plain function = callable;
            storeBytes(function);
        } else {
            identity_.kind = &kUniqueKind;
            storeBytes(nextUniqueId());
        }
    }

    // A member function called on `object`, which must outlive the delegate's use.
    template <class Object, class Class, class Method>
    requires std::derived_from<Object, Class> Delegate(Object* object, Method Class::*method)
        : function_([object, method](Args... args) { std::invoke(method, object, args...); }) {
        identity_.target = static_cast<const void*>(static_cast<const Class*>(object));
        identity_.kind = &kindTag<Method Class::*>;
        storeBytes(method);
    }

    void operator()(Args... args) const { function_(args...); }
    explicit operator bool() const { return static_cast<bool>(function_); }

    bool operator==(const Delegate& other) const { return identity_ == other.identity_; }

private:
    struct Identity {
        const void* target = nullptr;
        const void* kind = nullptr;
        std::array<unsigned char, 16> bytes{};
        bool operator==(const Identity&) const = default;
    };

    template <class T>
    static inline const char kindTag = 0;
    static inline const char kUniqueKind = 0;

    static std::uint64_t nextUniqueId() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }

    template <class T>
    void storeBytes(const T& value) {
        static_assert(sizeof(T) <= sizeof(Identity::bytes), "identity does not fit");
        std::memcpy(identity_.bytes.data(), &value, sizeof(T));
    }

    std::function<void(Args...)> function_;
    Identity identity_;
};

} // namespace CorvaneTools::Core
