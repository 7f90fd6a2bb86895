#pragma once

#include "engine/assets/AssetDatabase.h"
#include "engine/object/Object.h"

#include <string>
#include <string_view>

namespace engine::assets {

// Packaged resources: the assets under "Resources/" of the asset root, loaded by name
// ("BuildHelpersSetting" is Resources/BuildHelpersSetting.asset.json).
class Resources {
public:
    static constexpr std::string_view kFolder = "Resources/";

    // The resource, or none when there is no such resource or it is not a T. A malformed file
    // logs one error with the file, the JSON path and the reason, and gives none.
    template <class T>
    static T* load(std::string_view name) {
        return dynamic_cast<T*>(loadObject(name));
    }
    static object::Object* loadObject(std::string_view name);
};

} // namespace engine::assets
