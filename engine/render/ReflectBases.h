#pragma once

// Registration helpers shared by the render types. Include after engine/reflect/Reflect.h.

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine::render::detail {

// Names the core base class once the core declares it to the registry; until then the type
// sits directly under core::Object.
template <class T>
void reflectComponentBase(reflect::TypeBuilder<T>& type) {
    if constexpr (reflect::Reflectable<core::Component>) {
        type.template base<core::Component>();
    }
}

template <class T>
void reflectDataAssetBase(reflect::TypeBuilder<T>& type) {
    if constexpr (reflect::Reflectable<core::DataAsset>) {
        type.template base<core::DataAsset>();
    }
}

} // namespace engine::render::detail
