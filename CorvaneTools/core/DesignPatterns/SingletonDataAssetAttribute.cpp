/*
 * Looks up the resource name declared for a class, returning nullopt when there is none so that
 * loadAll() can skip the class.
 */
#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetAttribute.h"

#include "engine/reflect/TypeInfo.h"

namespace CorvaneTools::Core::DesignPatterns {

std::optional<SingletonDataAssetAttribute>
SingletonDataAssetAttribute::of(const engine::reflect::TypeInfo& type) {
    const engine::reflect::Value* value = type.findAttribute(kKey);
    if (value == nullptr) {
        return std::nullopt;
    }
    return SingletonDataAssetAttribute(value->asString());
}

} // namespace CorvaneTools::Core::DesignPatterns
