/*
 * Compiles a vertex and a fragment shader and links them into a program whose handle the object
 * owns. Each stage checks its status and throws with the log on failure, after deleting the GL
 * objects made so far.
 */
#include "engine/backend/sdl/GlProgram.h"

#include <fmt/core.h>
#include <string>

namespace engine::backend::sdl {

namespace {

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(
            fmt::format("{} shader: {}", kind == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // The vertex shader is a bare handle with no owner, so a failing fragment shader must not
    // leave without deleting it.
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL keeps attached shaders alive until the program goes, so they can be marked for deletion
    // whether or not linking worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        // The destructor does not run when a constructor throws, so the program is deleted here.
        glDeleteProgram(program_);
        throw std::runtime_error(fmt::format("shader program: {}", log));
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(program_);
}

} // namespace engine::backend::sdl
