#pragma once

#include <stdexcept>
#include <string>

namespace engine::reflect {

// A value in a JSON document could not be read (or a value could not be written). Carries the
// JSON path of the offending value, e.g. "$.objects[2].fields.speed"; what() is
// "<path>: <reason>". The caller adds the file name when it knows one.
class SerializationError : public std::runtime_error {
public:
    SerializationError(std::string path, std::string reason);

    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

} // namespace engine::reflect
