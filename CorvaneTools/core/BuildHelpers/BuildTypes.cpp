/*
 * Registers the names of the build types; BuildSetting derives symbols from them and
 * BuildSettingJSON stores them, so renaming one changes both.
 */
#include "CorvaneTools/core/BuildHelpers/BuildTypes.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Core::BuildHelpers {

CLIMB_REFLECT_EXTERNAL(BuildTypes) {
    type.enumerator("Development", BuildTypes::Development)
        .enumerator("UA", BuildTypes::UA)
        .enumerator("SoftLaunch", BuildTypes::SoftLaunch)
        .enumerator("Launch", BuildTypes::Launch);
}

} // namespace CorvaneTools::Core::BuildHelpers
