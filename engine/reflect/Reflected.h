#pragma once

#include "engine/object/Object.h"

#include <concepts>
#include <type_traits>

// What a reflected class's header needs: the declaration macro and the builder's name.
//
//   // Ladder.h
//   class Ladder : public engine::core::Component {
//   public:
//       CLIMB_REFLECTED(Ladder);
//       ...
//   };
//   // Ladder.cpp
//   #include "engine/reflect/Reflect.h"
//   CLIMB_REFLECT(Ladder) {
//       type.base<engine::core::Component>()
//           .field("visibleSteps", &Ladder::visibleSteps)
//           .method("OnHold", &Ladder::OnHold, {"power"});
//   }
//
// Enums and structs whose definition cannot hold a member use the free form, declared next to
// the type so that lookup finds it:
//   CLIMB_REFLECT_EXTERNAL(Mode);                                       // header
//   CLIMB_REFLECT_EXTERNAL(Mode) { type.enumerator("Fast", Mode::Fast); } // source

namespace engine::reflect {

template <class T>
class TypeBuilder;

namespace detail {

struct ReflectLookupBlocker {};
// Makes unqualified `reflect(builder)` below a function call that ADL completes, rather than a
// reference to the namespace engine::reflect.
void reflect(ReflectLookupBlocker) = delete;

template <class T>
concept HasMemberReflect = requires(TypeBuilder<T>& builder) {
    T::reflect(builder);
};
template <class T>
concept HasFreeReflect = requires(TypeBuilder<T>& builder) {
    reflect(builder);
};

} // namespace detail

template <class T>
concept Reflectable = detail::HasMemberReflect<T> || detail::HasFreeReflect<T>;

// A plain struct serialised field by field through its own registration.
template <class T>
concept ReflectedRecord =
    std::is_class_v<T> && !std::derived_from<T, object::Object> && Reflectable<T>;

} // namespace engine::reflect

#define CLIMB_REFLECTED(Class)                                                                     \
    static void reflect([[maybe_unused]] ::engine::reflect::TypeBuilder<Class>& type)
#define CLIMB_REFLECT(Class)                                                                       \
    void Class::reflect([[maybe_unused]] ::engine::reflect::TypeBuilder<Class>& type)
#define CLIMB_REFLECT_EXTERNAL(Type)                                                               \
    void reflect([[maybe_unused]] ::engine::reflect::TypeBuilder<Type>& type)
