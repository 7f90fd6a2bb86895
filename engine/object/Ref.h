#pragma once

#include "engine/object/ObjectTable.h"

#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine::object {

// Raised when code dereferences a Ref whose object is gone (or was never set).
class DeadReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A live reference to an engine object. It never dangles: once the object's destruction has
// completed, the Ref reads as not live (false, == nullptr) everywhere it is held.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    Ref(T& object) : id_(static_cast<const Object&>(object).id()) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : id_(other.id()) {}

    static Ref fromId(ObjectId id) { return Ref(id); }

    T* get() const { return static_cast<T*>(ObjectTable::resolveCurrent(id_)); }
    bool isLive() const { return get() != nullptr; }
    explicit operator bool() const { return isLive(); }

    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }

    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    // Typed view of the same object, or an empty Ref when it is not a U.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    // Two Refs are equal when they name the same object; any dead Ref equals nullptr.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return resolvedId() == other.resolvedId();
    }
    bool operator==(std::nullptr_t) const { return !isLive(); }
    bool operator==(const T* other) const { return get() == other; }

    ObjectId resolvedId() const { return isLive() ? id_ : ObjectId{}; }

private:
    explicit Ref(ObjectId id) : id_(id) {}

    T& deref() const {
        T* object = get();
        if (object == nullptr) {
            throw DeadReferenceError(id_.isNone() ? "reference is not set"
                                                  : "referenced object was destroyed");
        }
        return *object;
    }

    ObjectId id_;
};

} // namespace engine::object
