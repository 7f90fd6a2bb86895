/*
 * Loading from the file and from text both go through loadWith, which puts the hooks and the reset
 * on failure around a reader. Each reader hands a parser to apply, which turns exceptions into a
 * logged false. Saving builds and writes the text between its own two hooks. An exception from a
 * hook or from resetData is not caught here and reaches the caller.
 */
#include "CorvaneTools/core/FileSaving/SaveData.h"

#include "CorvaneTools/core/FileSaving/AtomicFile.h"
#include "engine/datafile/DataFileError.h"
#include "engine/datafile/JsonFile.h"
#include "engine/device/Application.h"
#include "engine/log/Log.h"

#include <exception>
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
    // The text is built inside the try too, so a throwing toJson counts as a failed save and
    // onAfterSave still runs.
    try {
        AtomicFile::write(path, toJsonText());
    } catch (const std::exception& e) {
        engine::log::Log::error("Unable to write save file {}: {}", path.string(), e.what());
        saved = false;
    }
    onAfterSave();
    return saved;
}

bool SaveData::load() {
    return loadWith([this] { return readFile(); });
}

bool SaveData::loadText(std::string_view text) {
    return loadWith([&] {
        return apply([&] { return engine::datafile::JsonFile::parse(text, filePath().string()); });
    });
}

bool SaveData::loadWith(const std::function<bool()>& read) {
    onBeforeLoad();
    const bool loaded = read();
    // fromJson may have overwritten some fields before throwing, so the reset has to come before
    // onAfterLoad.
    if (!loaded) {
        resetData();
    }
    onAfterLoad();
    return loaded;
}

bool SaveData::readFile() {
    const std::filesystem::path path = filePath();
    // With an error code, a failed query shows in the status type instead of throwing; unless it
    // is not_found, it ends in the logged branch below.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        engine::log::Log::error("Unable to read save file {}; starting from defaults",
                                path.string());
        return false;
    }
    return apply([&] { return engine::datafile::JsonFile::read(path); });
}

bool SaveData::apply(const std::function<nlohmann::json()>& parse) {
    try {
        // The parser runs only here, so reading, parsing and shape errors reach the same handlers.
        fromJson(parse());
    } catch (const engine::datafile::DataFileError& e) {
        engine::log::Log::error("Save file {} is malformed ({}); starting from defaults",
                                filePath().string(), e.reason());
        return false;
    } catch (const std::exception& e) {
        engine::log::Log::error("Save file {} is malformed ({}); starting from defaults",
                                filePath().string(), e.what());
        return false;
    }
    return true;
}

} // namespace CorvaneTools::Core::FileSaving
