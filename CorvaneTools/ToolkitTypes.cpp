/*
 * Gathers the toolkit's reflected classes from its separate folders and hands them to the type
 * registry in one function. The menu, datastore, remote configuration, singleton, helper and build
 * classes are passed in groups that follow their namespaces. ToolkitStartup.cpp calls it from both
 * of its hooks, so it has to bear being run more than once.
 */
#include "CorvaneTools/ToolkitTypes.h"

#include "CorvaneTools/Menus/NewCanvasSettings.h"
#include "CorvaneTools/Menus/NewMenuSettings.h"
#include "CorvaneTools/Menus/Utils/SafeArea.h"
#include "CorvaneTools/core/BuildHelpers/BuildSetting.h"
#include "CorvaneTools/core/BuildHelpers/BuildSettingJSON.h"
#include "CorvaneTools/core/BuildHelpers/BuildTypes.h"
#include "CorvaneTools/core/BuildHelpers/Platforms.h"
#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolAttribute.h"
#include "CorvaneTools/core/BuildHelpers/ScriptingSymbolManaged.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Element.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/ElementSaveable.h"
#include "CorvaneTools/core/DesignPatterns/Datastores/Store.h"
#include "CorvaneTools/core/DesignPatterns/SingletonAutoInitializeBase.h"
#include "CorvaneTools/core/DesignPatterns/SingletonDataAssetBase.h"
#include "CorvaneTools/core/DesignPatterns/StateMachineUpdater.h"
#include "CorvaneTools/core/Helpers/AppVersion.h"
#include "CorvaneTools/core/Helpers/Device.h"
#include "CorvaneTools/pool/Dreskel.h"
#include "CorvaneTools/remote-config/Backends.h"
#include "CorvaneTools/remote-config/EasyRemoteConfig.h"
#include "CorvaneTools/remote-config/RemoteConfig.h"
#include "engine/reflect/Reflect.h"

namespace CorvaneTools {

// A new reflected class has to be added to one of these lists, with its header included above, to
// be registered here. The using directives add up down the function: names brought in by an
// earlier one stay visible later, so a class name found in two of these namespaces would be
// ambiguous and need qualifying.
void registerToolkitTypes() {
    engine::reflect::registerTypes<Dreskel::Dreskel>();
    engine::reflect::registerTypes<Menus::Utils::SafeArea, Menus::NewCanvasSettings,
                                   Menus::NewMenuSettings>();
    using namespace Core::DesignPatterns::Datastores;
    // The empty brackets pick the default template arguments. Other instantiations of these
    // templates are separate types and are not covered by this line.
    engine::reflect::registerTypes<Element, ElementSaveable<>, Store<>>();
    engine::reflect::registerTypes<EasyRemoteConfigs::Backends, EasyRemoteConfigs::RemoteConfig,
                                   EasyRemoteConfigs::EasyRemoteConfig>();
    using namespace Core::DesignPatterns;
    engine::reflect::registerTypes<SingletonAutoInitializeBase, SingletonDataAssetBase,
                                   StateMachineUpdater>();
    using namespace Core::Helpers;
    engine::reflect::registerTypes<AppVersion, Device>();
    using namespace Core::BuildHelpers;
    engine::reflect::registerTypes<BuildTypes, Platforms, BuildSetting, BuildSettingJSON,
                                   ScriptingSymbolAttribute, ScriptingSymbolManaged>();
}

} // namespace CorvaneTools
