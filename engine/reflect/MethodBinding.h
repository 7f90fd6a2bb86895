/*
 * Turns a C++ function signature into what MethodInfo needs at run time. FunctionTraits splits a
 * callable into return type and TypeList, the concepts decide whether those types can travel as
 * Values, and the describe and return helpers produce the metadata. At call time callWithValues
 * converts the arguments, makes the call and wraps the result; a failed conversion leaves as
 * ArgumentConversionError, which MethodInfo::call turns into a readable message.
 */
#pragma once

#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/ReflectionError.h"
#include "engine/reflect/ValueTraits.h"

#include <cstddef>
#include <functional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine::reflect::detail {

template <class... P>
struct TypeList {
    static constexpr std::size_t size = sizeof...(P);
};

template <class F>
struct FunctionTraits;

// noexcept is part of a function's type, so each mix of const and noexcept needs its own
// specialisation. A member function qualified with & or && matches none of the four.
#define CLIMB_MEMBER_FUNCTION_TRAITS(Qualifiers)                                                   \
    template <class C, class R, class... P>                                                        \
    struct FunctionTraits<R (C::*)(P...) Qualifiers> {                                             \
        using Class = C;                                                                           \
        using Return = R;                                                                          \
        using Params = TypeList<P...>;                                                             \
    };
CLIMB_MEMBER_FUNCTION_TRAITS()
CLIMB_MEMBER_FUNCTION_TRAITS(const)
CLIMB_MEMBER_FUNCTION_TRAITS(noexcept)
CLIMB_MEMBER_FUNCTION_TRAITS(const noexcept)
#undef CLIMB_MEMBER_FUNCTION_TRAITS

template <class R, class... P>
struct FunctionTraits<R (*)(P...)> {
    using Class = void;
    using Return = R;
    using Params = TypeList<P...>;
};
template <class R, class... P>
struct FunctionTraits<R (*)(P...) noexcept> : FunctionTraits<R (*)(P...)> {};

// Lambdas and other function objects with one, non-template call operator.
template <class F>
requires requires {
    &F::operator();
}
struct FunctionTraits<F> {
    using Class = void;
    using Return = typename FunctionTraits<decltype(&F::operator())>::Return;
    using Params = typename FunctionTraits<decltype(&F::operator())>::Params;
};

template <class List>
struct DropFirst;
template <class First, class... Rest>
struct DropFirst<TypeList<First, Rest...>> {
    using Type = TypeList<Rest...>;
    using Head = First;
};

template <class P>
using ArgBase = std::remove_cvref_t<P>;

// Each parameter type must map to a Value; mutable references (out parameters) are refused.
template <class P>
concept BindableParameter = HasValueTraits<ArgBase<P>> &&
    !(std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>);

template <class R>
concept BindableReturn = std::is_void_v<R> || HasValueTraits<std::remove_cvref_t<R>>;

// Only ReflectionError is translated; anything else fromValue throws passes through. The index
// stays zero-based here, and MethodInfo::call adds one for its message.
template <class P>
ArgBase<P> convertArgument(const Value& value, std::size_t index) {
    try {
        return ValueTraits<ArgBase<P>>::fromValue(value);
    } catch (const ReflectionError& error) {
        throw ArgumentConversionError{index, error.what()};
    }
}

// Converts `args` to P... and calls `call` with them, turning the result into a Value.
template <class R, class... P, class Call>
Value callWithValues(std::span<const Value> args, TypeList<P...>, Call&& call) {
    return [&]<std::size_t... I>(std::index_sequence<I...>)->Value {
        // args must hold one Value per parameter, as args[I] is not range-checked. Braces evaluate
        // left to right, so the first bad argument is the one reported, and the function does not
        // run unless every conversion succeeded. The tuple owns plain values, so a const
        // std::string& parameter refers to a std::string that outlives the call.
        std::tuple<ArgBase<P>...> converted{convertArgument<P>(args[I], I)...};
        if constexpr (std::is_void_v<R>) {
            // Values are handed over as rvalues, which bind to T, const T& and T&& but not to T&;
            // hence the refusal in BindableParameter.
            call(std::forward<ArgBase<P>>(std::get<I>(converted))...);
            return {};
        } else {
            return ValueTraits<std::remove_cvref_t<R>>::toValue(
                call(std::forward<ArgBase<P>>(std::get<I>(converted))...));
        }
    }
    (std::index_sequence_for<P...>{});
}

template <class... P>
std::vector<ParameterInfo> describeParameters(TypeList<P...>) {
    // Names and defaults stay empty here; completeParameters fills them in.
    return {
        ParameterInfo{{}, ValueTraits<ArgBase<P>>::kind, &ValueTraits<ArgBase<P>>::type, {}}...};
}

template <class R>
constexpr ValueKind returnKindOf() {
    if constexpr (std::is_void_v<R>) {
        return ValueKind::None;
    } else {
        return ValueTraits<std::remove_cvref_t<R>>::kind;
    }
}

template <class R>
TypeGetter returnTypeOf() {
    if constexpr (std::is_void_v<R>) {
        return nullptr;
    } else {
        return &ValueTraits<std::remove_cvref_t<R>>::type;
    }
}

} // namespace engine::reflect::detail
