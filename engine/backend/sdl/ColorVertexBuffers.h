#pragma once

#include <cstddef>
#include <cstdint>
#include <epoxy/gl.h>

namespace engine::backend::sdl {

// A vertex array of coloured, textured vertices (position: 3 floats, uv: 2, colour: 4, in that
// order and nothing else), with its vertex and index buffer: the layout of the particle quads
// and of the user interface. Each upload rewrites a buffer in place and grows it only when the
// data outgrows it (to the larger of the data and twice the old size), so steady frames make no
// new buffer storage.
class ColorVertexBuffers {
public:
    static constexpr GLsizei kStride = 9 * sizeof(float);
    // A vertex shader for this layout: the position through uMatrix, uv and colour passed on
    // as vUv and vColor.
    static const char* const kVertexShader;

    ColorVertexBuffers();
    ~ColorVertexBuffers();
    ColorVertexBuffers(const ColorVertexBuffers&) = delete;
    ColorVertexBuffers& operator=(const ColorVertexBuffers&) = delete;

    GLuint vertexArray() const { return vao_; }

    // Both leave no vertex array bound.
    void uploadVertices(const void* data, std::size_t bytes);
    void uploadIndices(const std::uint32_t* indices, std::size_t count);

private:
    struct Buffer {
        GLuint id = 0;
        std::size_t capacity = 0;
    };
    void upload(GLenum target, Buffer& buffer, const void* data, std::size_t bytes);

    GLuint vao_ = 0;
    Buffer vertices_;
    Buffer indices_;
};

} // namespace engine::backend::sdl
