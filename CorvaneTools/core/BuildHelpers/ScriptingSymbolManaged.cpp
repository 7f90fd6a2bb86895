/*
 * Registers ScriptingSymbolManaged as a singleton data asset and attaches its resource name as a
 * type attribute, as BuildSetting does, but with no fields of its own.
 */
#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolManaged.h"

#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetAttribute.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Core::BuildHelpers {

using DesignPatterns::SingletonDataAssetAttribute;

CLIMB_REFLECT(ScriptingSymbolManaged) {
    type.base<DesignPatterns::SingletonDataAsset<ScriptingSymbolManaged>>().typeAttr(
        SingletonDataAssetAttribute::kKey, SingletonDataAssetAttribute(kResourceName).toValue());
}

} // namespace CorvaneTools::Core::BuildHelpers
