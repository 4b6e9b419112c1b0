/*
 * Creates GL objects inside owning handles and builds shader programs from source. BuildProgram
 * compiles both stages through Compile, links them and throws with the driver's log at the first
 * failure. Each shader or program name goes into a handle as soon as it exists, so an exception
 * releases what was made up to then. A GL context must be current for all of it.
 */
#include "app/GlObjects.h"

#include <stdexcept>
#include <vector>

namespace app {

GlBuffer MakeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return GlBuffer(n);
}

GlVertexArray MakeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return GlVertexArray(n);
}

GlTexture MakeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return GlTexture(n);
}

namespace {

// GlHandle takes its release function as a template argument, so the GL call is wrapped in a plain
// function of the matching type.
void ReleaseShader(GLuint n) {
    glDeleteShader(n);
}
using GlShader = GlHandle<ReleaseShader>;

GlShader Compile(const std::string& name, GLenum stage, const char* source) {
    GlShader shader(glCreateShader(stage));
    // The null length array tells GL that the source is null-terminated.
    glShaderSource(shader.Name(), 1, &source, nullptr);
    glCompileShader(shader.Name());
    GLint ok = 0;
    glGetShaderiv(shader.Name(), GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        GLint length = 0;
        glGetShaderiv(shader.Name(), GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminating null and is 0 when there is no log; one
        // zeroed char then still makes log.data() a valid empty string.
        std::vector<char> log(std::size_t(length > 0 ? length : 1));
        glGetShaderInfoLog(shader.Name(), GLsizei(log.size()), nullptr, log.data());
        throw std::runtime_error("shader " + name +
                                 (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 " does not compile: " + log.data());
    }
    return shader;
}

} // namespace

GlProgram BuildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GlShader vertex = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GlShader fragment = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    GlProgram program(glCreateProgram());
    glAttachShader(program.Name(), vertex.Name());
    glAttachShader(program.Name(), fragment.Name());
    glLinkProgram(program.Name());
    GLint ok = 0;
    glGetProgramiv(program.Name(), GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        GLint length = 0;
        glGetProgramiv(program.Name(), GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(std::size_t(length > 0 ? length : 1));
        glGetProgramInfoLog(program.Name(), GLsizei(log.size()), nullptr, log.data());
        throw std::runtime_error("shader " + name + " does not link: " + log.data());
    }
    // A shader that is still attached is only marked for deletion. Detaching lets both be freed
    // when their handles go at the return.
    glDetachShader(program.Name(), vertex.Name());
    glDetachShader(program.Name(), fragment.Name());
    return program;
}

// GL ignores a glUniform call on location -1, so callers need no check for a uniform the driver
// dropped.
GLint UniformLocation(const GlProgram& program, const char* uniform) {
    return glGetUniformLocation(program.Name(), uniform);
}

} // namespace app
