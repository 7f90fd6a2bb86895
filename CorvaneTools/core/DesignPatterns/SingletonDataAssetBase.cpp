/*
 * Loads the singleton data assets by walking the type registry: each concrete class leads to its
 * attribute, the attribute to a resource name, and the loaded asset to Initialize().
 */
#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetBase.h"

#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetAttribute.h"
#include "engine/assets/Resources.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Core::DesignPatterns {

CLIMB_REFLECT(SingletonDataAssetBase) {
    type.name("CorvaneTools.Core.DesignPatterns.SingletonDataAsset")
        .base<engine::core::DataAsset>()
        .abstract();
}

void SingletonDataAssetBase::loadAll() {
    using engine::reflect::TypeRegistry;
    for (const engine::reflect::TypeInfo* type :
         TypeRegistry::derivedFrom(TypeRegistry::get<SingletonDataAssetBase>())) {
        if (type->isAbstract()) {
            continue;
        }
        std::optional<SingletonDataAssetAttribute> attribute =
            SingletonDataAssetAttribute::of(*type);
        // A class without a resource name is passed over, not treated as an error.
        if (!attribute) {
            continue;
        }
        // The load is typed by the common base; the virtual Initialize() then sets the concrete
        // class's own instance.
        if (auto* asset =
                engine::assets::Resources::load<SingletonDataAssetBase>(attribute->Filename())) {
            asset->Initialize();
        }
    }
}

} // namespace CorvaneTools::Core::DesignPatterns
