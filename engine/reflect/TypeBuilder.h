/*
 * Turns a type's chained declarations into the contents of its TypeInfo. Reflector<T>::build()
 * creates a TypeBuilder, whose constructor fills in what the compiler knows about T, and then runs
 * the type's reflect function, which overrides those defaults and adds members. Fields become
 * accessor objects and operations become invokers taking an untyped object pointer, so the
 * registry can use them without knowing T. The builder remembers which kind of member came last,
 * which makes the order of calls matter for attr().
 */
#pragma once

#include "engine/object/Object.h"
#include "engine/reflect/FieldAccessors.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldTypeName.h"
#include "engine/reflect/MethodBinding.h"
#include "engine/reflect/Range.h"
#include "engine/reflect/Reflected.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/TypeRegistry.h"

#include <concepts>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine::reflect {

namespace detail {
// "game::menus::MenuManager" -> "game.menus.MenuManager" (anonymous namespaces dropped).
std::string defaultTypeName(const std::type_info& type);
[[noreturn]] void failRegistration(const TypeInfo& type, std::string_view message);
[[noreturn]] void failDuplicate(const TypeInfo& type, std::string_view member);
// Names the parameters ("arg0".. when unnamed) and converts the defaults, which belong to the
// last parameters; throws std::logic_error on a mismatch.
void completeParameters(const TypeInfo& type, std::vector<ParameterInfo>& parameters,
                        std::initializer_list<std::string_view> names,
                        std::initializer_list<Value> defaults);
} // namespace detail

// Declares one type to the registry; handed to the type's reflect() function. Calls chain:
//   type.name("Game.Ladder").base<Component>()
//       .field("speed", &Ladder::speed).attr("range", Range{0, 5}).attr("console")
//       .method("OnHold", &Ladder::OnHold, {"power"})
//       .executionOrder(-100);
// attr() annotates the member declared just before it, or the type itself when no member has
// been declared yet (typeAttr() always annotates the type). Mistakes in a declaration (a
// duplicate member, a default that does not fit) throw std::logic_error when the type is
// first registered.
template <class T>
class TypeBuilder {
public:
    // The compiler-derived description is written first, so later calls such as name(), base() or
    // executionOrder() replace defaults instead of being overwritten by them.
    explicit TypeBuilder(TypeInfo& info) : info_(info) { describeType(); }
    TypeBuilder(const TypeBuilder&) = delete;
    TypeBuilder& operator=(const TypeBuilder&) = delete;

    // Full dotted name; defaults to the C++ name with "::" written as ".".
    TypeBuilder& name(std::string fullName) {
        info_.name_ = std::move(fullName);
        return *this;
    }

    // Sets the single base link and the matching pointer conversion together; the two must always
    // describe the same B. A second call replaces the first, which is how base<Component>() takes
    // over from the object::Object link made in describeType().
    template <class B>
    TypeBuilder& base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>,
                      "base<B>(): B must be a base class of the reflected type");
        // Both must be object classes or neither, so a base chain does not mix objects with
        // records.
        static_assert(std::derived_from<T, object::Object> == std::derived_from<B, object::Object>,
                      "base<B>(): an object class's base must be an object class");
        info_.base_ = &TypeRegistry::get<B>();
        // The pointer must become a T* again before it is converted to B*, because a base can sit
        // at an offset inside T: with B 16 bytes in, the result is self + 16. Going straight from
        // void* to B* would skip that shift. MethodInfo::adjust() chains these conversions.
        info_.upcast_ = [](void* self) -> void* {
            return static_cast<B*>(static_cast<T*>(self));
        };
        return *this;
    }

    // No instances: the factory is off (classes with pure virtual functions are abstract
    // without saying so).
    TypeBuilder& abstract() {
        info_.abstract_ = true;
        // Removes the factory that describeType() installs for a default-constructible class.
        info_.createObject_ = nullptr;
        return *this;
    }

    // Replaces an order taken from T::kExecutionOrder, since the constructor has already read that
    // constant.
    TypeBuilder& executionOrder(int order) {
        info_.ownExecutionOrder_ = order;
        return *this;
    }

    TypeBuilder& attr(std::string key, Value value = {}) {
        // The target depends on the call before: after field() it is that field, after method()
        // that operation.
        lastAttributes().set(std::move(key), std::move(value));
        return *this;
    }
    TypeBuilder& attr(std::string key, Range range) {
        // Range{0, 5} is stored as Vector2(0, 5), the form Range::fromValue() reads back.
        return attr(std::move(key), range.toValue());
    }
    TypeBuilder& typeAttr(std::string key, Value value = {}) {
        info_.attributes_.set(std::move(key), std::move(value));
        return *this;
    }

    // A data member of T or of one of its bases.
    template <class V, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string fieldName, V C::*member) {
        static_assert(HasFieldCodec<V>, "field(): no FieldCodec for this field type");
        // A pointer to a base's member converts implicitly to a pointer to a member of T, with any
        // offset adjusted by the compiler. The accessor then works from a T alone, even for
        // inherited fields.
        V T::*own = member;
        addField(std::move(fieldName), std::make_shared<detail::MemberFieldAccess<T, V>>(own),
                 valueKindOf<V>(), valueTypeOf<V>(), &FieldTypeName<V>::name);
        return *this;
    }

    // A field read through `getter` (const, returning V or const V&) and written through
    // `setter` (taking V or const V&); both member functions of T or a base.
    template <class Getter, class Setter>
    TypeBuilder& property(std::string fieldName, Getter getter, Setter setter) {
        using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        // V is the getter's result without reference and const, so a getter returning const
        // std::string& declares a std::string field, and the setter must accept that same type.
        static_assert(std::is_invocable_v<Setter, T&, V>, "property(): setter does not take V");
        static_assert(HasFieldCodec<V>, "property(): no FieldCodec for this field type");
        addField(
            std::move(fieldName),
            std::make_shared<detail::PropertyFieldAccess<T, V, Getter, Setter>>(getter, setter),
            valueKindOf<V>(), valueTypeOf<V>(), &FieldTypeName<V>::name);
        return *this;
    }

    // A member function of T (or a base), or a function / lambda taking T& (or const T&)
    // first. `parameterNames` names every parameter (or none); `defaults` are the values of
    // the LAST parameters, in order.
    template <class F>
    TypeBuilder& method(std::string methodName, F function,
                        std::initializer_list<std::string_view> parameterNames = {},
                        std::initializer_list<Value> defaults = {}) {
        using Traits = detail::FunctionTraits<F>;
        using R = typename Traits::Return;
        // Member functions get their object from the pointer itself; other callables take it as
        // their first parameter, which has to be split off before the rest is described.
        if constexpr (std::is_member_function_pointer_v<F>) {
            static_assert(std::is_base_of_v<typename Traits::Class, T>,
                          "method(): member function of an unrelated class");
            using Params = typename Traits::Params;
            checkSignature<R>(Params{});
            // The function is captured by value because the invoker is stored in the TypeInfo and
            // outlives this builder. self must already point to a T, as the cast restores the type
            // without checking it; MethodInfo::adjust() supplies such a pointer.
            MethodInfo::Invoker invoker = [function](void* self, std::span<const Value> args) {
                return detail::callWithValues<R>(args, Params{}, [&](auto&&... a) -> R {
                    return std::invoke(function, *static_cast<T*>(self),
                                       std::forward<decltype(a)>(a)...);
                });
            };
            addMethod(std::move(methodName), describe(Params{}, parameterNames, defaults),
                      detail::returnKindOf<R>(), detail::returnTypeOf<R>(), std::move(invoker),
                      false);
        } else {
            using All = typename Traits::Params;
            // Checked before the list is split, since an empty one has no first parameter to drop.
            // For void(Ladder&, float), Self is Ladder& and Params holds just float, so callers
            // pass one argument.
            static_assert(All::size > 0, "method(): a free function must take the object first");
            using Self = typename detail::DropFirst<All>::Head;
            // T must match exactly, not through a base, and by reference: taking the object by
            // value would make the operation act on a copy.
            static_assert(std::is_same_v<std::remove_cvref_t<Self>, T> &&
                              std::is_lvalue_reference_v<Self>,
                          "method(): a free function must take T& or const T& first");
            using Params = typename detail::DropFirst<All>::Type;
            checkSignature<R>(Params{});
            MethodInfo::Invoker invoker = [function](void* self, std::span<const Value> args) {
                return detail::callWithValues<R>(args, Params{}, [&](auto&&... a) -> R {
                    return function(*static_cast<T*>(self), std::forward<decltype(a)>(a)...);
                });
            };
            addMethod(std::move(methodName), describe(Params{}, parameterNames, defaults),
                      detail::returnKindOf<R>(), detail::returnTypeOf<R>(), std::move(invoker),
                      false);
        }
        return *this;
    }

    template <class V>
    TypeBuilder& staticField(std::string fieldName, V* variable) {
        static_assert(HasFieldCodec<V>, "staticField(): no FieldCodec for this field type");
        // Runs before the name is moved into the new entry. Static fields have their own list, so
        // only other static fields are compared.
        checkNewName(info_.staticFields_, fieldName);
        info_.staticFields_.emplace_back(std::move(fieldName),
                                         std::make_shared<detail::StaticFieldAccess<V>>(variable),
                                         valueKindOf<V>(), valueTypeOf<V>(), true);
        info_.staticFields_.back().typeName_ = &FieldTypeName<V>::name;
        // Set after the entry exists, so that lastAttributes() can rely on back().
        last_ = Last::StaticField;
        return *this;
    }

    // A function pointer or a lambda; no object.
    template <class F>
    TypeBuilder& staticMethod(std::string methodName, F function,
                              std::initializer_list<std::string_view> parameterNames = {},
                              std::initializer_list<Value> defaults = {}) {
        using Traits = detail::FunctionTraits<F>;
        using R = typename Traits::Return;
        using Params = typename Traits::Params;
        checkSignature<R>(Params{});
        // The object pointer is ignored; MethodInfo::adjust() passes null for static operations.
        MethodInfo::Invoker invoker = [function](void*, std::span<const Value> args) {
            return detail::callWithValues<R>(args, Params{}, [&](auto&&... a) -> R {
                return function(std::forward<decltype(a)>(a)...);
            });
        };
        // Does not go through addMethod(), because static operations live in a separate list and
        // need their own Last value for attr().
        checkNewName(info_.staticMethods_, methodName);
        info_.staticMethods_.emplace_back(
            std::move(methodName), describe(Params{}, parameterNames, defaults),
            detail::returnKindOf<R>(), detail::returnTypeOf<R>(), std::move(invoker), true);
        last_ = Last::StaticMethod;
        return *this;
    }

    // Values are widened to 64 bits, so enums of different underlying types share one form. last_
    // stays as it was, so a following attr() does not annotate the enumerator.
    TypeBuilder& enumerator(std::string enumeratorName, T value) requires std::is_enum_v<T> {
        info_.enumerators_.push_back(
            Enumerator{std::move(enumeratorName), static_cast<std::int64_t>(value)});
        return *this;
    }

private:
    enum class Last { Type, Field, Method, StaticField, StaticMethod };

    // Sorts T into enum, object or record at compile time and installs only the functions T
    // supports. An entry whose condition fails is left as TypeInfo initialised it.
    void describeType() {
        info_.name_ = detail::defaultTypeName(typeid(T));
        if constexpr (std::is_enum_v<T>) {
            info_.kind_ = TypeKind::Enum;
        } else if constexpr (std::derived_from<T, object::Object>) {
            info_.kind_ = TypeKind::Object;
            info_.abstract_ = std::is_abstract_v<T>;
            // Both conditions are needed for make_unique<T>() to compile; a class with constructor
            // parameters can still be registered, but gets no factory here.
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info_.createObject_ = []() -> std::unique_ptr<object::Object> {
                    return std::make_unique<T>();
                };
            }
            info_.isInstance_ = [](const object::Object& object) {
                if constexpr (std::is_same_v<T, object::Object>) {
                    return true;
                } else {
                    return dynamic_cast<const T*>(&object) != nullptr;
                }
            };
            info_.castObject_ = [](object::Object& object) -> void* {
                // The dynamic_cast yields null when the object is not a T, and otherwise the
                // address of the T itself, which may differ from that of its object::Object part.
                return dynamic_cast<T*>(&object);
            };
            // Links each object class to the root even if its reflect function names no base. The
            // root is excluded because base<B>() rejects a type as its own base.
            if constexpr (!std::is_same_v<T, object::Object>) {
                base<object::Object>();
            }
            // Components state their order once, as a class constant; the registry follows it.
            if constexpr (requires { T::kExecutionOrder; }) {
                // Name lookup also finds a constant inherited from a base class, so a derived
                // component shares that order unless it declares its own.
                info_.ownExecutionOrder_ = T::kExecutionOrder;
            }
        } else {
            info_.kind_ = TypeKind::Record;
            // Size and alignment describe the storage constructAt_ needs, so code without T can
            // provide memory for a record.
            info_.size_ = sizeof(T);
            info_.alignment_ = alignof(T);
            if constexpr (std::is_default_constructible_v<T>) {
                info_.constructAt_ = [](void* storage) {
                    ::new (storage) T();
                };
            }
            if constexpr (std::is_destructible_v<T>) {
                // Ends the record's lifetime but does not free its memory, which mirrors
                // constructAt_ building into storage it did not allocate.
                info_.destroyAt_ = [](void* instance) {
                    static_cast<T*>(instance)->~T();
                };
            }
            if constexpr (std::is_copy_assignable_v<T>) {
                // This is assignment, not construction, so both pointers must refer to live T
                // instances.
                info_.copyAssign_ = [](void* to, const void* from) {
                    *static_cast<T*>(to) = *static_cast<const T*>(from);
                };
            }
        }
    }

    // None means the field has no Value form. Such a field can still be declared, because field()
    // asks for a FieldCodec and not for ValueTraits.
    template <class V>
    static constexpr ValueKind valueKindOf() {
        if constexpr (HasValueTraits<V>) {
            return ValueTraits<V>::kind;
        } else {
            return ValueKind::None;
        }
    }

    // Its address serves as a TypeGetter, so V is looked up when the getter is called and not
    // while T is being described. Records that refer to each other therefore do not need one
    // another at that point.
    template <class V>
    static const TypeInfo* recordType() {
        return &TypeRegistry::get<V>();
    }

    template <class V>
    static TypeGetter valueTypeOf() {
        // ValueTraits take precedence: a record that also has a Value form uses the type its
        // traits report. Everything else without a registration gets a null getter.
        if constexpr (HasValueTraits<V>) {
            return &ValueTraits<V>::type;
        } else if constexpr (ReflectedRecord<V>) {
            return &recordType<V>;
        } else {
            return nullptr;
        }
    }

    // The body consists of compile-time checks; the argument only lets P be deduced. With no
    // parameters the fold over && is true, so the call passes.
    template <class R, class... P>
    static constexpr void checkSignature(detail::TypeList<P...>) {
        static_assert((detail::BindableParameter<P> && ...),
                      "parameter type has no Value form (or is a mutable reference)");
        static_assert(detail::BindableReturn<R>, "return type has no Value form");
    }

    template <class... P>
    std::vector<ParameterInfo> describe(detail::TypeList<P...> params,
                                        std::initializer_list<std::string_view> names,
                                        std::initializer_list<Value> defaults) {
        std::vector<ParameterInfo> parameters = detail::describeParameters(params);
        // May throw std::logic_error. Callers run this before the new entry is added, so a bad
        // declaration leaves no half-described operation in the list.
        detail::completeParameters(info_, parameters, names, defaults);
        return parameters;
    }

    template <class Member>
    void checkNewName(const std::vector<Member>& members, std::string_view memberName) {
        for (const Member& member : members) {
            if (member.name() == memberName) {
                detail::failDuplicate(info_, memberName);
            }
        }
    }

    void addField(std::string fieldName, std::shared_ptr<const FieldAccess> access, ValueKind kind,
                  TypeGetter valueType, std::string (*typeName)()) {
        checkNewName(info_.fields_, fieldName);
        info_.fields_.emplace_back(std::move(fieldName), std::move(access), kind, valueType, false);
        info_.fields_.back().typeName_ = typeName;
        last_ = Last::Field;
    }

    void addMethod(std::string methodName, std::vector<ParameterInfo> parameters,
                   ValueKind returnKind, TypeGetter returnType, MethodInfo::Invoker invoker,
                   bool isStatic) {
        checkNewName(info_.methods_, methodName);
        info_.methods_.emplace_back(std::move(methodName), std::move(parameters), returnKind,
                                    returnType, std::move(invoker), isStatic);
        last_ = Last::Method;
    }

    // The case for each member kind can use back() because last_ changes only after an entry was
    // appended. Use the reference at once: the next declaration may reallocate the vector and
    // invalidate it.
    AttributeList& lastAttributes() {
        switch (last_) {
        case Last::Field:
            return info_.fields_.back().attributes_;
        case Last::Method:
            return info_.methods_.back().attributes_;
        case Last::StaticField:
            return info_.staticFields_.back().attributes_;
        case Last::StaticMethod:
            return info_.staticMethods_.back().attributes_;
        case Last::Type:
            break;
        }
        return info_.attributes_;
    }

    TypeInfo& info_;
    Last last_ = Last::Type;
};

namespace detail {

template <class T>
struct Reflector {
    static void build(TypeInfo& info) {
        TypeBuilder<T> builder(info);
        // The member form wins if a type has both. The free form is called unqualified so that
        // argument-dependent lookup finds it in the namespace of T, which is associated through
        // TypeBuilder<T>.
        if constexpr (HasMemberReflect<T>) {
            T::reflect(builder);
        } else if constexpr (HasFreeReflect<T>) {
            reflect(builder);
        } else {
            // Depends on T, so it fires only when build() is instantiated for a type with neither
            // form, and gives a readable message.
            static_assert(HasMemberReflect<T>,
                          "type is not reflected: declare CLIMB_REFLECTED(Type) in the class "
                          "(or CLIMB_REFLECT_EXTERNAL(Type) next to an enum) and define it");
        }
    }
};

// The root class is described by the registry itself.
template <>
struct Reflector<object::Object> {
    static void build(TypeInfo& info);
};

} // namespace detail

} // namespace engine::reflect
