/*
 * Prefixes the name with kFolder and loads it from the current database; without a database it
 * gives null, and an AssetError is logged and becomes null.
 */
#include "engine/assets/Resources.h"

#include "engine/assets/AssetError.h"
#include "engine/log/Log.h"

namespace engine::assets {

core::Object* Resources::loadObject(std::string_view name) {
    AssetDatabase* database = AssetDatabase::currentOrNull();
    if (database == nullptr) {
        return nullptr;
    }
    try {
        return database->load(std::string(kFolder) + std::string(name));
    } catch (const AssetError& error) {
        log::Log::error(error.what());
        return nullptr;
    }
}

} // namespace engine::assets
