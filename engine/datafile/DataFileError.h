#pragma once

#include <stdexcept>
#include <string>

namespace engine::datafile {

// A data file (scene, template, data asset, build scene list, input script, save file) was
// refused: which file, where in it (a JSON path such as "$.objects[2].components[0].fields.speed")
// and why. what() reads "<file>: <path>: <reason>".
class DataFileError : public std::runtime_error {
public:
    DataFileError(std::string file, std::string jsonPath, std::string reason);

    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    std::string jsonPath_;
    std::string reason_;
};

} // namespace engine::datafile
