#pragma once

#include <stdexcept>
#include <string>

namespace engine::audio {

// A sound file or buffer that cannot be decoded. what() reads
// "cannot load audio clip 'laser.wav': <reason>".
class AudioClipError : public std::runtime_error {
public:
    AudioClipError(std::string source, std::string reason);

    // The file name (or the name given to an in-memory clip).
    const std::string& source() const { return source_; }
    const std::string& reason() const { return reason_; }

private:
    std::string source_;
    std::string reason_;
};

} // namespace engine::audio
