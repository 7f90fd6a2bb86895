/*
 * Owns one GL buffer name for the object's lifetime, with storage first allocated by the first
 * non-empty upload.
 */
#include "engine/backend/sdl/StreamBuffer.h"

#include <algorithm>

namespace engine::backend::sdl {

StreamBuffer::StreamBuffer(GLenum target) : target_(target) {
    glGenBuffers(1, &id_);
}

StreamBuffer::~StreamBuffer() {
    glDeleteBuffers(1, &id_);
}

void StreamBuffer::upload(const void* data, std::size_t bytes) {
    glBindBuffer(target_, id_);
    if (bytes > capacity_) {
        // From a capacity of 100, 120 bytes allocate 200, but 500 bytes allocate 500.
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace engine::backend::sdl
