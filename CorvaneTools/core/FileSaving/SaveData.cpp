/*
 * Runs the save and load cycle around the toJson(), fromJson() and resetData() that a subclass
 * supplies. Saving passes the text of toJsonText() to AtomicFile::write(). Loading goes through
 * readFile(), whose false result makes load() reset the data, so callers end up with either the
 * stored state or the defaults.
 */
#include "CorvaneTools/core/FileSaving/SaveData.h"

#include "CorvaneTools/core/FileSaving/AtomicFile.h"
#include "engine/device/Application.h"
#include "engine/log/Log.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace CorvaneTools::Core::FileSaving {

SaveData::SaveData(std::string fileName, std::string extension)
    : fileName_(std::move(fileName)), extension_(std::move(extension)) {}

std::filesystem::path SaveData::filePath() const {
    return engine::device::Application::persistentDataPath() / (fileName_ + "." + extension_);
}

std::string SaveData::toJsonText() const {
    // Invalid UTF-8 in a stored string must not make saving impossible.
    return toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool SaveData::save() {
    onBeforeSave();
    const std::filesystem::path path = filePath();
    bool saved = true;
    // toJsonText() is called inside the try too, so a std::exception thrown by toJson() is logged
    // and returned as false just like a disk error.
    try {
        AtomicFile::write(path, toJsonText());
    } catch (const std::exception& e) {
        engine::log::Log::error("Unable to write save file {}: {}", path.string(), e.what());
        saved = false;
    }
    // Runs after a failed write as well, so an override can't take it as proof that the file was
    // written.
    onAfterSave();
    return saved;
}

bool SaveData::load() {
    onBeforeLoad();
    const bool loaded = readFile();
    // fromJson() may throw after overwriting some fields; the reset also wipes such a half-applied
    // load.
    if (!loaded) {
        resetData();
    }
    onAfterLoad();
    return loaded;
}

bool SaveData::readFile() {
    const std::filesystem::path path = filePath();
    std::error_code error;
    // With the error_code overload a failed query doesn't throw. Errors other than a missing file
    // give a status that is not a regular file, so they reach the log line below, as a directory
    // at this path does.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return false;
    }
    std::string text;
    bool readable = std::filesystem::is_regular_file(status);
    if (readable) {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        readable = in.is_open() && !in.bad();
    }
    if (!readable) {
        engine::log::Log::error("Unable to read save file {}; starting from defaults",
                                path.string());
        return false;
    }
    try {
        // An empty file is handled as malformed, because parse() throws on empty text.
        fromJson(nlohmann::json::parse(text));
    } catch (const std::exception& e) {
        engine::log::Log::error("Save file {} is malformed ({}); starting from defaults",
                                path.string(), e.what());
        return false;
    }
    return true;
}

} // namespace CorvaneTools::Core::FileSaving
