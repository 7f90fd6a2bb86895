/*
 * Registers the platform names, which are the spellings BuildSettingJSON writes and looks up.
 */
#include "CorvaneTools/core/BuildHelpers/Platforms.h"

#include "engine/reflect/Reflect.h"

namespace CorvaneTools::Core::BuildHelpers {

CLIMB_REFLECT_EXTERNAL(Platforms) {
    type.enumerator("iOs", Platforms::iOs).enumerator("Android", Platforms::Android);
}

} // namespace CorvaneTools::Core::BuildHelpers
