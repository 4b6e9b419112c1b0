#include "app/App.h"

#include "app/InputBridge.h"
#include "app/Renderer.h"
#include "app/SceneDrawing.h"
#include "app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <optional>
#include <signal.h>
#include <string>
#include <vector>

namespace app {
namespace {

constexpr float HeadlessFrameTime = 1.0f / 60.0f;
constexpr float MaxFrameTime = 0.1f;

std::atomic<bool> g_stop{false};

void OnStopSignal(int) {
    g_stop = true;
}

struct Graphics {
    std::unique_ptr<Window> Win;
    std::unique_ptr<Renderer> Draw;
    SceneDrawing Scene;
    FrameDrawing Frame;

    void DrawFrame(engine::Engine& engine, int width, int height) {
        Frame.Width = width;
        Frame.Height = height;
        Frame.Clear();
        Scene.Collect(engine, *Draw, Frame);
        Draw->Draw(Frame);
    }
    void Screenshot(const std::string& path) { WritePng(path, Draw->ReadBack()); }
};

Graphics OpenGraphics(WindowMode mode) {
    Graphics g;
    g.Win = std::make_unique<Window>(WindowSettings{.Mode = mode});
    g.Draw = std::make_unique<Renderer>(IDLESHOP_CONTENT_DIR);
    return g;
}

// Quits the engine however the loop ends, so the application-quit callbacks (the save) always run.
class QuitOnExit {
public:
    explicit QuitOnExit(engine::Engine& engine) : _engine(engine) {}
    ~QuitOnExit() { Quit(); }
    QuitOnExit(const QuitOnExit&) = delete;
    QuitOnExit& operator=(const QuitOnExit&) = delete;

    /// Quits now; returns the engine's exit status (non-zero when, for one, the quit save failed).
    int Finish() {
        Quit();
        return _engine.ExitCode();
    }

private:
    void Quit() {
        try {
            _engine.Quit();
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("quit: ") + e.what());
        }
    }

    engine::Engine& _engine;
};

// The command line's key presses due at the start of `frame`: apply(key, down) for each release of a key
// pressed at the frame before, then for each press of this frame. SDL's key codes and the engine's are the
// characters themselves for letters and digits.
template <class Apply>
void ScriptedKeys(const Options& options, long long frame, Apply apply) {
    for (const KeyPress& press : options.Presses)
        if (press.Frame == frame - 1)
            apply(press.Key, false);
    for (const KeyPress& press : options.Presses)
        if (press.Frame == frame)
            apply(press.Key, true);
}

// The manifest's names for an error line, or those that --play takes (all but the first).
std::string SceneList(const engine::SceneManager& scenes, bool playable) {
    const std::vector<std::string>& names = scenes.Manifest();
    std::string list;
    for (std::size_t i = playable ? 1 : 0; i < names.size(); ++i)
        list += (list.empty() ? "" : ", ") + Quoted(names[i]);
    return std::string(playable ? "; the scenes to play are " : "; the scenes are ") +
           (list.empty() ? "none" : list);
}

void SetUpEngine(engine::Engine& engine, const Options& options, const EngineSetUp& setUp) {
    if (setUp)
        setUp(engine);
    const engine::SceneManager& scenes = engine.Scenes();
    if (!options.Play.empty()) {
        if (!scenes.HasScene(options.Play))
            throw std::runtime_error("--play: no scene named " + Quoted(options.Play) +
                                     SceneList(scenes, true));
        // The first scene only loads the level to play: playing it would load it again for ever.
        if (scenes.IndexOf(options.Play) == 0)
            throw std::runtime_error("--play: " + Quoted(options.Play) +
                                     " is the first scene, which only starts the saved level; name a level");
        engine::Log::Info("--play: playing " + Quoted(options.Play) +
                          " instead of the saved level, which stays saved");
    }
    if (options.Scene.empty()) {
        engine.Start();
        return;
    }
    // Preview: the one scene, drawn with its gizmos, not playing.
    if (!scenes.HasScene(options.Scene))
        throw std::runtime_error("--scene: no scene named " + Quoted(options.Scene) +
                                 SceneList(scenes, false));
    engine.GetSystem<engine::RenderSystem>().SetPlaying(false);
    engine.Scenes().LoadSceneNow(options.Scene);
}

int RunHeadless(const Options& options, const EngineSetUp& setUp) {
    std::optional<Graphics> graphics;
    if (!options.Screenshot.empty()) {
        try {
            graphics = OpenGraphics(WindowMode::Hidden);
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string("--screenshot in headless mode: ") + e.what());
        }
    }
    engine::EngineOptions engineOptions;
    engineOptions.Seed = options.Seed;
    engine::Engine engine(engineOptions);
    QuitOnExit quitOnExit(engine);
    SetUpEngine(engine, options, setUp);
    // A headless preview only shows the scene as loaded: there is nothing to step.
    const bool preview = !options.Scene.empty();
    for (long long frame = 0; !preview && (options.Frames < 0 || frame < options.Frames); ++frame) {
        if (engine.QuitRequested() || g_stop)
            break;
        ScriptedKeys(options, frame, [&](char key, bool down) {
            engine.GetInput().SetKey(static_cast<engine::KeyCode>(key), down);
        });
        engine.Step(HeadlessFrameTime);
    }
    if (graphics) {
        graphics->DrawFrame(engine, engine.ScreenWidth(), engine.ScreenHeight());
        graphics->Screenshot(options.Screenshot);
    }
    return quitOnExit.Finish();
}

int RunWindow(const Options& options, const EngineSetUp& setUp) {
    Graphics graphics = OpenGraphics(WindowMode::Visible);
    engine::Log::Info("window: " + graphics.Win->VideoDriver() + ", " + graphics.Win->RendererName());

    PixelMapping mapping;
    auto updateMapping = [&] {
        graphics.Win->WindowSize(mapping.WindowWidth, mapping.WindowHeight);
        graphics.Win->DrawableSize(mapping.DrawableWidth, mapping.DrawableHeight);
    };
    updateMapping();

    engine::EngineOptions engineOptions;
    engineOptions.Seed = options.Seed;
    engineOptions.ScreenWidth = mapping.DrawableWidth;
    engineOptions.ScreenHeight = mapping.DrawableHeight;
    engine::Engine engine(engineOptions);
    QuitOnExit quitOnExit(engine);
    SetUpEngine(engine, options, setUp);
    const bool preview = !options.Scene.empty();

    InputBridge input;
    Uint64 last = SDL_GetPerformanceCounter();
    float frameTime = HeadlessFrameTime;
    bool drawn = false;
    for (long long frame = 0; options.Frames < 0 || frame < options.Frames; ++frame) {
        // Scripted keys go through the window's own input, as a player's would.
        ScriptedKeys(options, frame, [](char key, bool down) {
            SDL_Event press{};
            press.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            press.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            press.key.keysym.sym = static_cast<SDL_Keycode>(key);
            SDL_PushEvent(&press);
        });
        bool quit = false;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT)
                quit = true;
            else if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                                       event.window.event == SDL_WINDOWEVENT_RESIZED))
                updateMapping();
            input.Handle(event, mapping, engine.GetInput());
        }
        if (quit || g_stop || engine.QuitRequested())
            break;
        engine.SetScreenSize(mapping.DrawableWidth, mapping.DrawableHeight);

        if (!preview)
            engine.Step(frameTime);
        if (engine.QuitRequested())
            break;
        graphics.DrawFrame(engine, mapping.DrawableWidth, mapping.DrawableHeight);
        drawn = true;
        graphics.Draw->Present(mapping.DrawableWidth, mapping.DrawableHeight);
        graphics.Win->Swap();

        const Uint64 now = SDL_GetPerformanceCounter();
        frameTime = std::min(float(double(now - last) / double(SDL_GetPerformanceFrequency())), MaxFrameTime);
        last = now;
    }
    if (!options.Screenshot.empty()) {
        if (!drawn)
            graphics.DrawFrame(engine, mapping.DrawableWidth, mapping.DrawableHeight);
        graphics.Screenshot(options.Screenshot);
    }
    return quitOnExit.Finish();
}

} // namespace

int Run(const Options& options, const EngineSetUp& setUp) {
    g_stop = false;
    // Ctrl+C, a polite kill and a closing terminal end the frame loop, so the quit callbacks (the save) still
    // run. (A broken log pipe is main's: ignored from its first line.)
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    // Started to outlive its terminal (nohup: a hang-up ignored), it plays on when the terminal closes.
    struct sigaction hangUp {};
    if (::sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_IGN)
        std::signal(SIGHUP, OnStopSignal);
    return options.Headless ? RunHeadless(options, setUp) : RunWindow(options, setUp);
}

} // namespace app
