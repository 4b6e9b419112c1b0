/*
 * Renders a frame into an offscreen target, which can then be copied to the window or read into
 * memory. Draw sizes the target and, for large frames, renders the 3D part into a second, smaller
 * one that is stretched into the first before the overlay is added. Present and ReadBack take
 * their pixels from the full-size target, so they show the result of the last Draw.
 */
#include "app/Renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace app {

Renderer::Renderer(std::string contentDir, std::string fontPath)
    : _text(std::move(fontPath), contentDir), _sprites(contentDir) {}

float SceneScaleFor(int width, int height) {
    const double pixels = double(std::max(width, 1)) * double(std::max(height, 1));
    // The square root spreads the reduction over both sides: 2160 x 3840 has four times
    // MaxScenePixels, so the scale is 0.5 and the scene 1080 x 1920. Working in double keeps the
    // product from overflowing an int.
    return pixels <= MaxScenePixels ? 1.0f : float(std::sqrt(MaxScenePixels / pixels));
}

void Renderer::Target::Ensure(int width, int height) {
    // Clamped before the comparison, so a frame of size 0 gets a 1 x 1 target and keeps it on
    // later calls.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (Framebuffer.Name() != 0 && width == Width && height == Height)
        return;
    GLuint names[2] = {};
    glGenRenderbuffers(2, names);
    Colour = GlRenderbuffer(names[0]);
    Depth = GlRenderbuffer(names[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, Colour.Name());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, Depth.Name());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    Framebuffer = GlFramebuffer(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, Colour.Name());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, Depth.Name());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("the offscreen framebuffer is incomplete");
    // Recorded only once the framebuffer is complete, so after a throw a new call with the refused
    // size builds again instead of returning early.
    Width = width;
    Height = height;
}

void Renderer::Draw(const FrameDrawing& frame) {
    UncheckedDriverAllocations unchecked;
    _target.Ensure(frame.Width, frame.Height);
    const float scale = SceneScaleFor(_target.Width, _target.Height);
    const bool scaled = scale < 1;
    // The smaller target is created only when a frame first needs it.
    if (scaled)
        _scene.Ensure(int(std::lround(float(_target.Width) * scale)),
                      int(std::lround(float(_target.Height) * scale)));
    const Target& scene = scaled ? _scene : _target;

    glBindFramebuffer(GL_FRAMEBUFFER, scene.Framebuffer.Name());
    glViewport(0, 0, scene.Width, scene.Height);
    // glClear leaves the depth buffer untouched while depth writes are off, so they are turned on
    // first.
    glDepthMask(GL_TRUE);
    glClearColor(frame.Background.r, frame.Background.g, frame.Background.b, 1);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Reset here, then added to by each pipeline, so Counts covers a single Draw.
    _counts = {};
    // Takes the height of the target being drawn to, which is the reduced one when the scene is
    // scaled.
    _meshes.Draw(frame.Meshes, frame.ViewProjection, frame.Light, frame.FocalLength, scene.Height, _counts);
    _unlit.DrawTriangles(frame.Triangles, frame.ViewProjection, _counts);
    _unlit.DrawLines(frame.Lines, frame.ViewProjection, _counts);

    if (scaled) {
        // The scene, filtered up to the full size; the overlay goes over it at full resolution.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _scene.Framebuffer.Name());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _target.Framebuffer.Name());
        // Copies colour only; GL doesn't allow linear filtering for a depth blit.
        glBlitFramebuffer(0, 0, _scene.Width, _scene.Height, 0, 0, _target.Width, _target.Height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, _target.Framebuffer.Name());
        // The viewport still has the reduced scene's size, which would squeeze the overlay into a
        // corner.
        glViewport(0, 0, _target.Width, _target.Height);
    }
    _quads.Draw(frame.Overlay, _target.Width, _target.Height, _counts);
    _text.EndFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void Renderer::Present(int width, int height) {
    UncheckedDriverAllocations unchecked;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _target.Framebuffer.Name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    const bool sameSize = width == _target.Width && height == _target.Height;
    if (!sameSize) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // At equal sizes each pixel is copied exactly; otherwise the frame is stretched to fill the
    // window, whatever its proportions.
    glBlitFramebuffer(0, 0, _target.Width, _target.Height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image Renderer::ReadBack() {
    Image image;
    // Before the first Draw there is no framebuffer, and the image is returned as constructed.
    if (_target.Framebuffer.Name() == 0)
        return image;
    image.Width = _target.Width;
    image.Height = _target.Height;
    image.Rgba.resize(std::size_t(_target.Width) * std::size_t(_target.Height) * 4);
    std::vector<std::uint8_t> bottomUp(image.Rgba.size());
    UncheckedDriverAllocations unchecked;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _target.Framebuffer.Name());
    // Rows are packed without padding, as the row length below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _target.Width, _target.Height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    const std::size_t row = std::size_t(_target.Width) * 4;
    // GL returns the bottom row first, so the rows are reversed: with a height of 3, row 0 of the
    // image comes from row 2 of the data read.
    for (int y = 0; y < _target.Height; ++y)
        std::copy_n(bottomUp.begin() + std::ptrdiff_t(std::size_t(_target.Height - 1 - y) * row), row,
                    image.Rgba.begin() + std::ptrdiff_t(std::size_t(y) * row));
    return image;
}

} // namespace app
