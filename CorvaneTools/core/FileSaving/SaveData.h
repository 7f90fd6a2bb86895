#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace CorvaneTools::Core::FileSaving {

// Data kept in one JSON file of the persistent data folder
// (engine::device::Application::persistentDataPath()), named "<fileName>.<extension>".
// Subclasses say how their stored fields map to JSON; this class reads and writes the file.
//
// save(): onBeforeSave(), the whole JSON text replaces the file atomically (AtomicFile), then
// onAfterSave(). load(): onBeforeLoad(); when the file can be read and holds JSON of the
// right shape, the stored fields are overwritten from it; otherwise the data is reset
// (resetData()) and load() reports false; then onAfterLoad(). A missing file is the normal
// first-launch case and is silent; a file that can't be read or is malformed logs one error.
class SaveData {
public:
    explicit SaveData(std::string fileName, std::string extension = "save");
    virtual ~SaveData() = default;
    SaveData(const SaveData&) = delete;
    SaveData& operator=(const SaveData&) = delete;

    const std::string& fileName() const { return fileName_; }
    const std::string& extension() const { return extension_; }
    std::filesystem::path filePath() const;

    // The JSON text written by save(): compact, keys as the subclass writes them.
    std::string toJsonText() const;

    // False (after an error line) when the file could not be written; it then keeps its
    // previous content.
    bool save();
    bool load();
    // load() from `text` instead of the file (same checks, hooks and reset on failure).
    bool loadText(std::string_view text);
    void reset() { resetData(); }

protected:
    virtual nlohmann::json toJson() const = 0;
    // Overwrites the stored fields named in `json`; throws std::runtime_error (with the JSON
    // path) when the shape is wrong. The data is reset after a throw.
    virtual void fromJson(const nlohmann::json& json) = 0;
    // Back to the state of a fresh object.
    virtual void resetData() = 0;

    virtual void onBeforeSave() {}
    virtual void onAfterSave() {}
    virtual void onBeforeLoad() {}
    virtual void onAfterLoad() {}

private:
    bool loadWith(const std::function<bool()>& read);
    bool readFile();
    // Overwrites the stored fields from the parsed document; false (after an error line) when
    // it can't be parsed (too large, not JSON, nested too deep) or has the wrong shape.
    bool apply(const std::function<nlohmann::json()>& parse);

    std::string fileName_;
    std::string extension_;
};

} // namespace CorvaneTools::Core::FileSaving
