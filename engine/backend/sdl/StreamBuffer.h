#pragma once

#include <cstddef>
#include <epoxy/gl.h>

namespace engine::backend::sdl {

// A GL buffer whose whole content is written anew every frame. An upload rewrites it in place
// and grows it only when the data outgrows it (to the larger of the data and twice the old
// size), so steady frames make no new buffer storage.
class StreamBuffer {
public:
    explicit StreamBuffer(GLenum target);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    GLuint id() const { return id_; }
    // Leaves the buffer bound to its target.
    void upload(const void* data, std::size_t bytes);

private:
    GLenum target_;
    GLuint id_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace engine::backend::sdl
