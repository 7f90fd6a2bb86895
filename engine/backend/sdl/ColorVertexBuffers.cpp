/*
 * Sets up one vertex array over a vertex and an index buffer and refills them on demand. The
 * constructor fixes the attribute layout once; both public uploads then go through one private
 * routine that binds, grows if needed and copies. Callers draw with vertexArray() after uploading.
 * A GL context must be current from construction to destruction.
 */
#include "engine/backend/sdl/ColorVertexBuffers.h"

#include <algorithm>

namespace engine::backend::sdl {

// The locations 0, 1 and 2 must match kAttributes in the constructor. GLSL wants #version on the
// first line, so the string starts right after the parenthesis.
const char* const ColorVertexBuffers::kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

ColorVertexBuffers::ColorVertexBuffers() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_.id);
    glGenBuffers(1, &indices_.id);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id);
    // Location, float count and float offset of each attribute.
    constexpr struct {
        GLuint location;
        GLint size;
        std::size_t offset;
    } kAttributes[] = {{0, 3, 0}, {1, 2, 3}, {2, 4, 5}};
    // Offsets count floats: colour starts after 3 + 2 floats, at byte 20 of a 36-byte vertex.
    for (const auto& a : kAttributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, kStride,
                              reinterpret_cast<const void*>(a.offset * sizeof(float)));
    }
    glBindVertexArray(0);
}

ColorVertexBuffers::~ColorVertexBuffers() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_.id);
    glDeleteBuffers(1, &indices_.id);
}

void ColorVertexBuffers::uploadVertices(const void* data, std::size_t bytes) {
    upload(GL_ARRAY_BUFFER, vertices_, data, bytes);
}

void ColorVertexBuffers::uploadIndices(const std::uint32_t* indices, std::size_t count) {
    upload(GL_ELEMENT_ARRAY_BUFFER, indices_, indices, count * sizeof(std::uint32_t));
}

void ColorVertexBuffers::upload(GLenum target, Buffer& buffer, const void* data,
                                std::size_t bytes) {
    // Binding an index buffer changes the bound vertex array: make that this one.
    glBindVertexArray(vao_);
    glBindBuffer(target, buffer.id);
    if (bytes > buffer.capacity) {
        // With room for 1000 bytes, an upload of 1200 makes 2000 and one of 5000 makes 5000.
        buffer.capacity = std::max(bytes, buffer.capacity * 2);
        // Passing null reserves storage without contents, so the copy below must follow.
        glBufferData(target, static_cast<GLsizeiptr>(buffer.capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
    glBindVertexArray(0);
}

} // namespace engine::backend::sdl
