#include "CorvaneTools/ToolkitTypes.h"

#include "CorvaneTools/core/BuildHelpers/BuildSetting.h"
#include "CorvaneTools/core/BuildHelpers/BuildSettingJSON.h"
#include "CorvaneTools/core/BuildHelpers/BuildTypes.h"
#include "CorvaneTools/core/BuildHelpers/Platforms.h"
#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolAttribute.h"
#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolManaged.h"
#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitializeBase.h"
#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetBase.h"
#include "CorvaneTools/core/DesignPatterns/StateMachineUpdater.h"
#include "CorvaneTools/core/Helpers/AppVersion.h"
#include "CorvaneTools/core/Helpers/Device.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools {

void registerToolkitTypes() {
    using namespace CorvaneTools::Core;
    engine::reflect::registerTypes<
        // core
        DesignPatterns::SingletonAutoInitializeBase, DesignPatterns::SingletonDataAssetBase,
        DesignPatterns::StateMachineUpdater, Helpers::AppVersion, Helpers::Device,
        BuildHelpers::BuildTypes, BuildHelpers::Platforms, BuildHelpers::BuildSetting,
        BuildHelpers::BuildSettingJSON, BuildHelpers::ScriptingSymbolAttribute,
        BuildHelpers::ScriptingSymbolManaged>();
}

} // namespace CorvaneTools
