#include "app/Renderer.h"

#include <algorithm>
#include <stdexcept>

namespace app {

Renderer::Renderer(std::string contentDir, std::string fontPath)
    : _text(std::move(fontPath), contentDir), _sprites(contentDir) {}

void Renderer::EnsureTarget(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (_framebuffer.Name() != 0 && width == _width && height == _height)
        return;
    GLuint names[2] = {};
    glGenRenderbuffers(2, names);
    _colour = GlRenderbuffer(names[0]);
    _depth = GlRenderbuffer(names[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, _colour.Name());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth.Name());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    _framebuffer = GlFramebuffer(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colour.Name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth.Name());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the offscreen framebuffer is incomplete");
    _width = width;
    _height = height;
}

void Renderer::Draw(const FrameDrawing& frame) {
    UncheckedDriverAllocations unchecked;
    EnsureTarget(frame.Width, frame.Height);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer.Name());
    glViewport(0, 0, _width, _height);
    glDepthMask(GL_TRUE);
    glClearColor(frame.Background.r, frame.Background.g, frame.Background.b, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    _counts = {};
    _meshes.Draw(frame.Meshes, frame.ViewProjection, frame.Light, frame.FocalLength * float(_height) * 0.5f,
                 _counts);
    _unlit.DrawTriangles(frame.Triangles, frame.ViewProjection, _counts);
    _unlit.DrawLines(frame.Lines, frame.ViewProjection, _counts);
    _quads.Draw(frame.Overlay, _width, _height, _counts);
    _text.EndFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Present(int width, int height) {
    UncheckedDriverAllocations unchecked;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer.Name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      width == _width && height == _height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image Renderer::ReadBack() {
    Image image;
    if (_framebuffer.Name() == 0)
        return image;
    image.Width = _width;
    image.Height = _height;
    image.Rgba.resize(std::size_t(_width) * std::size_t(_height) * 4);
    std::vector<std::uint8_t> bottomUp(image.Rgba.size());
    UncheckedDriverAllocations unchecked;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer.Name());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = std::size_t(_width) * 4;
    for (int y = 0; y < _height; ++y)
        std::copy_n(bottomUp.begin() + std::ptrdiff_t(std::size_t(_height - 1 - y) * row), row,
                    image.Rgba.begin() + std::ptrdiff_t(std::size_t(y) * row));
    return image;
}

} // namespace app
