#pragma once

#include <epoxy/gl.h>
#include <stdexcept>

namespace engine::backend::sdl {

// A linked GLSL ES program. Throws std::runtime_error with the compiler's log when a shader
// does not compile or the program does not link.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    // -1 when the program has no such active uniform.
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

} // namespace engine::backend::sdl
