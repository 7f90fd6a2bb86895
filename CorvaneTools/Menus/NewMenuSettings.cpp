/*
 * Lists the new-menu defaults with the reflection system, on top of DataAsset. The strings are the
 * member names, leading underscore included, so renaming a field in the header means changing this
 * list too.
 */
#include "CorvaneTools/Menus/NewMenuSettings.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Menus {

CLIMB_REFLECT(NewMenuSettings) {
    using S = NewMenuSettings;
    type.base<engine::core::DataAsset>()
        .field("_addToMenuList", &S::_addToMenuList)
        .field("_menuListPath", &S::_menuListPath)
        .field("_createScriptFile", &S::_createScriptFile)
        .field("_scriptFilePath", &S::_scriptFilePath)
        .field("_createTemplate", &S::_createTemplate)
        .field("_templatePath", &S::_templatePath)
        .field("_createSafeArea", &S::_createSafeArea);
}

} // namespace CorvaneTools::Menus
