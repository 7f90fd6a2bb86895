#pragma once

#include "engine/reflect/TypeBuilder.h"

// GCC 12 at -O3 reports a false -Wrestrict inside the std::string concatenation that the type
// builder's duplicate-name check inlines into every registering file. Every file that
// registers UI types includes this header, which silences that one warning for the file.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace engine::ui {

// The core classes (Component, Transform) are not in the type registry yet, so the UI classes
// hang directly under the registry's root for now. These two functions are the one place that
// names the core bases: once core registers them they become
//   type.base<core::Component>()  and  type.base<core::Transform>().
template <class T>
void reflectComponentBase(reflect::TypeBuilder<T>&) {}

template <class T>
void reflectTransformBase(reflect::TypeBuilder<T>&) {}

} // namespace engine::ui
