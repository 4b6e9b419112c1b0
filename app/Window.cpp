/*
 * Brings up SDL's video, a window, an OpenGL context and SDL2_ttf in that order, and takes them
 * down in reverse. The constructor and destructor share Close, which copes with a half-finished
 * start by checking what exists. The size, swap and name queries use the window and context made
 * there.
 */
#include "app/Window.h"

#include "app/GlObjects.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace app {
namespace {

// SDL keeps a single current error text, so this must be called before another SDL call can
// replace it.
std::string SdlError(std::string_view what) {
    return std::string(what) + ": " + SDL_GetError();
}

// Hidden mode tries the offscreen driver first and makes a second attempt under a different hint
// if that fails. Visible mode makes one attempt.
bool InitVideo(WindowMode mode) {
    if (mode == WindowMode::Hidden) {
        // No window at all: SDL's offscreen driver gives a GL context through EGL, display or not.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
            return true;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    }
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace

Window::Window(const WindowSettings& settings) : _mode(settings.Mode) {
    UncheckedDriverAllocations unchecked;
    // The app handles SIGINT and SIGTERM itself, in both modes.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!InitVideo(_mode))
        throw std::runtime_error(SdlError(_mode == WindowMode::Hidden
                                              ? "cannot get an OpenGL context for offscreen drawing"
                                              : "cannot start SDL's video"));
    try {
        // SDL can start with a driver that shows nothing, so success alone does not prove there is
        // a display.
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        if (_mode == WindowMode::Visible && (driver == "offscreen" || driver == "dummy"))
            throw std::runtime_error("no display to open a window on (is DISPLAY or WAYLAND_DISPLAY set?); "
                                     "use --headless to run without one");

        // SDL reads these attributes when it creates the window and context, so they must be set
        // before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // drawing goes to our own framebuffer

        int width = settings.Width, height = settings.Height;
        if (_mode == WindowMode::Visible) {
            // Keep the portrait shape but fit a smaller screen.
            SDL_Rect usable{};
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
                // The smaller ratio wins and 1 prevents enlarging. On a usable area of 1366 by
                // 728, a 540 by 960 window gets a factor of about 0.72 and becomes 389 by 691.
                const float fit = std::min(
                    {1.0f, float(usable.w) * 0.95f / float(width), float(usable.h) * 0.95f / float(height)});
                width = std::max(1, int(float(width) * fit));
                height = std::max(1, int(float(height) * fit));
            }
        }
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        // Hidden mode still creates a window, because SDL needs one to make a GL context.
        flags |= _mode == WindowMode::Visible ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_HIDDEN;
        _window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, flags);
        if (_window == nullptr)
            throw std::runtime_error(SdlError("cannot open the window"));
        _context = SDL_GL_CreateContext(_window);
        if (_context == nullptr)
            throw std::runtime_error(SdlError("cannot create an OpenGL 3.3 core context"));
        if (_mode == WindowMode::Visible && SDL_GL_SetSwapInterval(1) != 0)
            SDL_GL_SetSwapInterval(0); // no vsync offered: the frame loop still uses the real frame time

        if (TTF_Init() != 0)
            throw std::runtime_error(std::string("cannot start SDL2_ttf: ") + TTF_GetError());
        // Set only after TTF_Init succeeds, so Close does not call TTF_Quit without a matching
        // start.
        _ttf = true;
    } catch (...) {
        // A constructor that throws gets no destructor call, so what was made so far is released
        // here before the error goes on.
        Close();
        throw;
    }
}

Window::~Window() {
    Close();
}

// The context goes before the window it was made for. Flags and pointers are reset so that a
// second call does not release anything twice.
void Window::Close() {
    if (_ttf)
        TTF_Quit();
    _ttf = false;
    if (_context != nullptr)
        SDL_GL_DeleteContext(_context);
    _context = nullptr;
    if (_window != nullptr)
        SDL_DestroyWindow(_window);
    _window = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

void Window::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

void Window::Swap() {
    UncheckedDriverAllocations unchecked;
    SDL_GL_SwapWindow(_window);
}

// Needs the context to be current; glGetString returns null without one, and the name is then
// shown as "?".
std::string Window::RendererName() const {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer != nullptr ? renderer : "?") + " / " + (version != nullptr ? version : "?");
}

std::string Window::VideoDriver() const {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr ? driver : "?";
}

} // namespace app
