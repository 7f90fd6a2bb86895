/*
 * Holds an on/off switch for each part of a new menu and, for the list entry, script and template,
 * a path that goes with it. The path fields start from the constants in the class and can then
 * differ per asset.
 */
#pragma once

#include "engine/core/DataAsset.h"

#include <string>

namespace CorvaneTools::Menus {

// Defaults the authoring tools use when they create a new menu (its list entry, script,
// template and safe area). The running game does not read them.
class NewMenuSettings : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(NewMenuSettings);

    static constexpr const char* DEFAULT_MENULIST_PATH = "Assets/_Game/Scripts/Menus/MenuLists";
    static constexpr const char* DEFAULT_SCRIPT_FILE_PATH = "Assets/_Game/Scripts/Menus";
    static constexpr const char* DEFAULT_TEMPLATE_PATH = "Assets/_Game/Templates/Menus";
    // Being inline, the string is defined here once for the whole program. It is built at run
    // time, unlike the constexpr paths above.
    static inline const std::string DefaultSettingsPath =
        "Assets/CorvaneTools/Menus/Templates/Settings";
    static inline const std::string DefaultSettingsName = "NewMenuSettings";

    bool _addToMenuList = true;
    std::string _menuListPath = DEFAULT_MENULIST_PATH;
    bool _createScriptFile = true;
    std::string _scriptFilePath = DEFAULT_SCRIPT_FILE_PATH;
    bool _createTemplate = true;
    std::string _templatePath = DEFAULT_TEMPLATE_PATH;
    bool _createSafeArea = true;

    bool AddToMenuList() const { return _addToMenuList; }
    // Returns a reference into this asset, so it must not be kept longer than the asset lives.
    const std::string& MenuListPath() const { return _menuListPath; }
    bool CreateScriptFile() const { return _createScriptFile; }
    const std::string& ScriptFilePath() const { return _scriptFilePath; }
    bool CreateTemplate() const { return _createTemplate; }
    const std::string& TemplatePath() const { return _templatePath; }
    bool CreateSafeArea() const { return _createSafeArea; }
};

} // namespace CorvaneTools::Menus
