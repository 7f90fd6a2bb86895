/*
 * Bridges the type-erased FieldAccess interface to typed C++ fields held as a data member, a
 * getter/setter pair or a static variable. Instance owners arrive as void pointers and are cast
 * back to Owner; JSON then goes through FieldCodec<V>, instance copies through codecCopy and
 * single values through ValueTraits<V>. A type without ValueTraits still gets an accessor, but get
 * and set on it throw ReflectionError.
 */
#pragma once

#include "engine/reflect/FieldAccess.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/ValueTraits.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace engine::reflect::detail {

// The branch is chosen at compile time while the error is raised at run time. Virtual functions
// are instantiated along with their class, so get() has to compile even for a V that only has a
// JSON form.
template <class V>
Value toValueOrFail(const V& value) {
    if constexpr (HasValueTraits<V>) {
        return ValueTraits<V>::toValue(value);
    } else {
        throw ReflectionError("has no single value (read it as JSON)");
    }
}

template <class V>
V fromValueOrFail(const Value& value) {
    if constexpr (HasValueTraits<V>) {
        return ValueTraits<V>::fromValue(value);
    } else {
        throw ReflectionError("has no single value (write it as JSON)");
    }
}

// A data member `V Owner::*`.
template <class Owner, class V>
class MemberFieldAccess final : public FieldAccess {
public:
    explicit MemberFieldAccess(V Owner::*member) : member_(member) {}

    Value get(const void* owner) const override { return toValueOrFail<V>(ref(owner)); }
    void set(void* owner, const Value& value) const override {
        // Assigning only in this branch spares a V without ValueTraits from having to be
        // move-assignable; the other branch just throws.
        if constexpr (HasValueTraits<V>) {
            ref(owner) = ValueTraits<V>::fromValue(value);
        } else {
            fromValueOrFail<V>(value);
        }
    }
    void copy(const void* from, void* to) const override { codecCopy(ref(from), ref(to)); }
    void toJson(const void* owner, nlohmann::json& out, SerializationContext& ctx) const override {
        FieldCodec<V>::toJson(ref(owner), out, ctx);
    }
    void fromJson(void* owner, const nlohmann::json& in,
                  DeserializationContext& ctx) const override {
        FieldCodec<V>::fromJson(ref(owner), in, ctx);
    }

private:
    // The cast from void* adjusts nothing, so the pointer must have been an Owner* when it was
    // erased, not a pointer to a derived class.
    V& ref(void* owner) const { return static_cast<Owner*>(owner)->*member_; }
    const V& ref(const void* owner) const { return static_cast<const Owner*>(owner)->*member_; }

    V Owner::*member_;
};

// A getter/setter pair (the setter sees every change, e.g. to mark something dirty).
template <class Owner, class V, class Getter, class Setter>
class PropertyFieldAccess final : public FieldAccess {
public:
    PropertyFieldAccess(Getter getter, Setter setter) : getter_(getter), setter_(setter) {}

    Value get(const void* owner) const override { return toValueOrFail<V>(read(owner)); }
    void set(void* owner, const Value& value) const override {
        write(owner, fromValueOrFail<V>(value));
    }
    void copy(const void* from, void* to) const override {
        // Starts from the destination's value because codecCopy may copy only the registered
        // fields of a record; the rest then stays as `to` had it.
        V value = read(to);
        codecCopy<V>(read(from), value);
        write(to, std::move(value));
    }
    void toJson(const void* owner, nlohmann::json& out, SerializationContext& ctx) const override {
        FieldCodec<V>::toJson(read(owner), out, ctx);
    }
    void fromJson(void* owner, const nlohmann::json& in,
                  DeserializationContext& ctx) const override {
        // Reads into a copy of the current value, so parts absent from the JSON are kept and the
        // setter runs once, only after the read has succeeded.
        V value = read(owner);
        FieldCodec<V>::fromJson(value, in, ctx);
        write(owner, std::move(value));
    }

private:
    V read(const void* owner) const {
        return std::invoke(getter_, *static_cast<const Owner*>(owner));
    }
    void write(void* owner, V value) const {
        std::invoke(setter_, *static_cast<Owner*>(owner), std::move(value));
    }

    Getter getter_;
    Setter setter_;
};

// A static variable; the owner pointer is ignored.
template <class V>
class StaticFieldAccess final : public FieldAccess {
public:
    explicit StaticFieldAccess(V* variable) : variable_(variable) {}

    Value get(const void*) const override { return toValueOrFail<V>(*variable_); }
    void set(void*, const Value& value) const override {
        if constexpr (HasValueTraits<V>) {
            *variable_ = ValueTraits<V>::fromValue(value);
        } else {
            fromValueOrFail<V>(value);
        }
    }
    // Both instances share the one variable, so there is nothing to copy.
    void copy(const void*, void*) const override {}
    void toJson(const void*, nlohmann::json& out, SerializationContext& ctx) const override {
        FieldCodec<V>::toJson(*variable_, out, ctx);
    }
    void fromJson(void*, const nlohmann::json& in, DeserializationContext& ctx) const override {
        FieldCodec<V>::fromJson(*variable_, in, ctx);
    }

private:
    V* variable_;
};

} // namespace engine::reflect::detail
