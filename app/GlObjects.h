// Owning handles of OpenGL objects (move-only; the name is released when the handle goes), and shader
// programs built from source.
#pragma once

#include "app/Gl.h"

#include <string>
#include <utility>

// The leak checker's switch, present only in sanitizer builds.
extern "C" __attribute__((weak)) void __lsan_disable();
extern "C" __attribute__((weak)) void __lsan_enable();

namespace app {

/// While it lives, allocations are not leak-checked. The GL driver and SDL keep allocations for the life
/// of the process (shader variants compiled at draw time, dispatch tables) and unload the driver before the
/// sanitizer's report, which then cannot even name them; driver calls run under this.
class UncheckedDriverAllocations {
public:
    UncheckedDriverAllocations() {
        if (__lsan_disable != nullptr)
            __lsan_disable();
    }
    ~UncheckedDriverAllocations() {
        if (__lsan_enable != nullptr)
            __lsan_enable();
    }
    UncheckedDriverAllocations(const UncheckedDriverAllocations&) = delete;
    UncheckedDriverAllocations& operator=(const UncheckedDriverAllocations&) = delete;
};

template <void (*Release)(GLuint)>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint name) : _name(name) {}
    ~GlHandle() {
        if (_name != 0)
            Release(_name);
    }
    GlHandle(GlHandle&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            if (_name != 0)
                Release(_name);
            _name = std::exchange(other._name, 0);
        }
        return *this;
    }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;

    GLuint Name() const { return _name; }

private:
    GLuint _name = 0;
};

namespace gl_release {
inline void Buffer(GLuint n) {
    glDeleteBuffers(1, &n);
}
inline void VertexArray(GLuint n) {
    glDeleteVertexArrays(1, &n);
}
inline void Texture(GLuint n) {
    glDeleteTextures(1, &n);
}
inline void Framebuffer(GLuint n) {
    glDeleteFramebuffers(1, &n);
}
inline void Renderbuffer(GLuint n) {
    glDeleteRenderbuffers(1, &n);
}
inline void Program(GLuint n) {
    glDeleteProgram(n);
}
} // namespace gl_release

using GlBuffer = GlHandle<gl_release::Buffer>;
using GlVertexArray = GlHandle<gl_release::VertexArray>;
using GlTexture = GlHandle<gl_release::Texture>;
using GlFramebuffer = GlHandle<gl_release::Framebuffer>;
using GlRenderbuffer = GlHandle<gl_release::Renderbuffer>;
using GlProgram = GlHandle<gl_release::Program>;

GlBuffer MakeBuffer();
GlVertexArray MakeVertexArray();
GlTexture MakeTexture();

/// Compiles and links a program; a compile or link failure throws with `name` and the driver's log.
GlProgram BuildProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);

/// The location of a uniform (-1 when the driver dropped it).
GLint UniformLocation(const GlProgram& program, const char* uniform);

} // namespace app
