/*
 * Loads assets by name from the resources folder through the current database; a missing database
 * gives null silently, while a data file error is logged first.
 */
#include "engine/assets/Resources.h"

#include "engine/datafile/DataFileError.h"
#include "engine/log/Log.h"

namespace engine::assets {

object::Object* Resources::loadObject(std::string_view name) {
    AssetDatabase* database = AssetDatabase::currentOrNull();
    if (database == nullptr) {
        return nullptr;
    }
    try {
        return database->load(std::string(kFolder) + std::string(name));
    } catch (const datafile::DataFileError& error) {
        log::Log::error(error.what());
        return nullptr;
    }
}

} // namespace engine::assets
