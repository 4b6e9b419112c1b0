// The SDL2 window with its OpenGL 3.3 core context: portrait, resizable, high-DPI aware, vsync on.
// A hidden window (or SDL's offscreen driver when there is no display) serves headless screenshots.
#pragma once

#include <string>

struct SDL_Window;

namespace app {

enum class WindowMode {
    Visible, // a window on the display
    Hidden,  // only a GL context for offscreen drawing
};

struct WindowSettings {
    std::string Title = "Idle Shop";
    int Width = 540, Height = 960;
    WindowMode Mode = WindowMode::Visible;
};

class Window {
public:
    /// Initialises SDL's video and SDL2_ttf and opens the window and context; throws with SDL's reason.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Size of the drawable area in pixels (larger than the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    /// Size of the window in screen coordinates (the units of mouse events).
    void WindowSize(int& width, int& height) const;
    void Swap();
    bool Visible() const { return _mode == WindowMode::Visible; }
    /// The GL implementation, e.g. "llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Core Profile) Mesa 22.3.6".
    std::string RendererName() const;
    std::string VideoDriver() const;

private:
    void Close();

    WindowMode _mode;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _ttf = false;
};

} // namespace app
