#pragma once

#include <stdexcept>
#include <string>

namespace engine::input {

// A scripted input file that cannot be played: where (file and JSON path, e.g.
// "$.events[3].finger") and why. what() holds all three.
class ScriptedInputError : public std::runtime_error {
public:
    ScriptedInputError(std::string file, std::string jsonPath, std::string reason);

    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    std::string jsonPath_;
    std::string reason_;
};

} // namespace engine::input
