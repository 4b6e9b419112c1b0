// The game's own window on Mesa's software renderer, in full flow: the real start-up (services, the saved
// game, the level it names) into "Level 1" and into "Level 5", with every bay used and a wave every second,
// a hand sweeping the idle customers so the crowd keeps flowing, drawn in a visible window at 540 x 960 and
// at 1080 x 1920 and presented and swapped as the game's frame loop does. 6,000 frames a case, each stepped
// by 1/60 s so that both builds of an A/B comparison play the same game.
//
// Needs a display big enough for a 1080 x 1920 window:
//   xvfb-run -a -s "-screen 0 1200x2100x24" build/release/bench/window_level_bench
// WINDOW_BENCH_FRAMES=N plays N frames a case instead (a quick look; the late figures need 6,000), and
// WINDOW_BENCH_SHOTS=DIR writes the last frame of each case to DIR/<case>.png, the same picture on every run.
//
// Per case, over frames 600 to 6,000 (the crowd is full by then): the median and 95th-percentile frame
// (swap to swap), where the median frame goes (the engine step, collecting the render model, submitting
// the GL calls, presenting and swapping), the vertices and draw calls a frame gives the GL, the minor page
// faults a frame, the customers on screen, and `late_over_early`: the 95th percentile of frames 5,400 to
// 6,000 over that of frames 600 to 1,200 (1.0: the frame costs as much after 100 s of play as after 10).
// The case "NoHand" plays "Level 1" with nobody sweeping: its frames count from the moment the crowd has
// filled the waiting list, and the crowd stays as it is from then on, so its `late_over_early` shows what
// play time alone does to a frame.
#include "app/HeapSettings.h"
#include "app/Renderer.h"
#include "app/SceneDrawing.h"
#include "app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/serialization/Content.h"
#include "game/GameTypes.h"
#include "game/crowd/Crowd.h"
#include "game/crowd/CrowdManager.h"
#include "game/startup/GameData.h"
#include "game/startup/TessalSaveToJson.h"
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/ScriptedPlayer.h"

#include "bench/support/Percentile.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int DefaultFrames = 6000;
constexpr int SteadyFrom = 600;
constexpr int EarlyFrom = 600, EarlyTo = 1200;
constexpr int LateFrom = 5400, LateTo = 6000;
constexpr float FrameTime = 1.0f / 60.0f;

/// A saved game in full flow on `level`: past the first run, a car for every bay of "Level 5" in each wave
/// (so every bay of any level is used), up to 10 customers a car, a wave every second.
GameData FullFlow(int level) {
    GameData data;
    data.TotalMoney = 5000;
    data.CurrentMoney = 0;
    data.SpawnDelay = SPAWN_DELAY_FLOOR;
    data.SpawnCarsAmount = 6;
    data.SpawnPeopleAmount = 10;
    data.ParkingLevel = 6;
    data.CarsLevel = 9;
    data.ShopLevel = level;
    data.CurrentScene = "Level " + std::to_string(level);
    data.OnBoardingDone = true;
    return data;
}

/// Writes `data` into slot 1 of the persistent data folder, scrambled, as the game's save manager does.
void WriteSave(const GameData& data) {
    engine::Engine engine;
    RegisterGameTypes();
    engine::Content::Current().SetRoot(IDLESHOP_CONTENT_DIR);
    Tessal::TessalSaveToJson::SaveData(data, 1, true);
}

std::vector<double> Slice(const std::vector<double>& values, int from, int to) {
    const auto end = std::ptrdiff_t(values.size());
    return {values.begin() + std::min<std::ptrdiff_t>(from, end),
            values.begin() + std::min<std::ptrdiff_t>(to, end)};
}

double Percentile(const std::vector<double>& values, int from, int to, double p) {
    const std::vector<double> slice = Slice(values, from, to);
    return slice.empty() ? 0 : bench::Percentile(slice, p);
}

int FramesToPlay() {
    const char* frames = std::getenv("WINDOW_BENCH_FRAMES");
    return frames != nullptr && std::atoi(frames) > 0 ? std::atoi(frames) : DefaultFrames;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void WindowLevel(benchmark::State& state, int level, int width, int height, bool sweeping = true) {
    const int frames = FramesToPlay();
    if (frames <= SteadyFrom) {
        state.SkipWithError("WINDOW_BENCH_FRAMES must be above 600: the figures count from frame 600");
        return;
    }
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    engine::Log::SetConsoleEnabled(false);
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("needs a display: xvfb-run -a -s \"-screen 0 1200x2100x24\" window_level_bench");
        return;
    }
    app::KeepFreedHeapMemory(); // as the executable starts
    for (auto _ : state) {
        TempDataFolder data;
        play::ResetGameStatics();
        WriteSave(FullFlow(level));
        play::ResetGameStatics();

        app::Window window(app::WindowSettings{.Width = width, .Height = height});
        int drawableWidth = 0, drawableHeight = 0;
        window.DrawableSize(drawableWidth, drawableHeight);
        if (drawableWidth != width || drawableHeight != height) {
            state.SkipWithError(
                "the screen is too small for the window: xvfb-run -s \"-screen 0 1200x2100x24\"");
            return;
        }
        app::Renderer renderer(IDLESHOP_CONTENT_DIR);
        app::SceneDrawing drawing;
        app::FrameDrawing frame;

        engine::EngineOptions options;
        options.Seed = 7;
        options.ScreenWidth = width;
        options.ScreenHeight = height;
        engine::Engine engine(options);
        SetUpGame(engine, IDLESHOP_CONTENT_DIR);
        engine.Start();
        // The player's finger, down all the time, resting two frames on each idle customer in turn. It never
        // taps a button, so the level stays the one measured.
        play::ScriptedPlayer hand(engine, play::ScriptedPlayer::Hand::SweepsOnly);

        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double, std::milli>(b - a).count();
        };
        // One frame as the game's loop plays it; returns when it stepped, collected, submitted and swapped.
        struct FrameTimes {
            Clock::time_point Start, Stepped, Collected, Submitted, End;
        };
        auto playFrame = [&] {
            FrameTimes t;
            t.Start = Clock::now();
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
            }
            if (sweeping)
                hand.BeforeFrame();
            else if (engine.FrameCount() % 30 == 0)
                hand.Rescan();
            engine.SetScreenSize(width, height);
            engine.Step(FrameTime);
            t.Stepped = Clock::now();
            frame.Width = width;
            frame.Height = height;
            frame.Clear();
            drawing.Collect(engine, renderer, frame);
            t.Collected = Clock::now();
            renderer.Draw(frame);
            t.Submitted = Clock::now();
            renderer.Present(width, height);
            window.Swap();
            t.End = Clock::now();
            return t;
        };
        // With nobody sweeping, the frames are counted from the moment the crowd has filled the waiting
        // list: from then on it stays as it is.
        for (int i = 0;
             !sweeping && i < DefaultFrames && hand.Customers() < std::size_t(CrowdManager::CrowdLimit); ++i)
            playFrame();

        std::vector<double> total, step, collect, submit, present;
        double vertices = 0, drawCalls = 0, customers = 0;
        long faultsAtSteady = 0;
        Clock::time_point last = Clock::now();
        for (int i = 0; i < frames; ++i) {
            if (i == SteadyFrom)
                faultsAtSteady = MinorFaults();
            const auto [start, stepped, collected, submitted, end] = playFrame();
            total.push_back(ms(last, end));
            step.push_back(ms(start, stepped));
            collect.push_back(ms(stepped, collected));
            submit.push_back(ms(collected, submitted));
            present.push_back(ms(submitted, end));
            last = end;
            if (i >= SteadyFrom) {
                vertices += double(renderer.Counts().Vertices);
                drawCalls += double(renderer.Counts().DrawCalls);
                customers += double(hand.Customers());
            }
        }
        const double steadyFrames = frames - SteadyFrom;
        state.counters["median_ms"] = Percentile(total, SteadyFrom, frames, 0.5);
        state.counters["p95_ms"] = Percentile(total, SteadyFrom, frames, 0.95);
        state.counters["step_ms"] = Percentile(step, SteadyFrom, frames, 0.5);
        state.counters["collect_ms"] = Percentile(collect, SteadyFrom, frames, 0.5);
        state.counters["submit_ms"] = Percentile(submit, SteadyFrom, frames, 0.5);
        state.counters["present_ms"] = Percentile(present, SteadyFrom, frames, 0.5);
        state.counters["vertices_per_frame"] = vertices / steadyFrames;
        state.counters["draw_calls"] = drawCalls / steadyFrames;
        state.counters["minor_faults_per_frame"] = double(MinorFaults() - faultsAtSteady) / steadyFrames;
        state.counters["customers"] = customers / steadyFrames;
        if (frames >= LateTo)
            state.counters["late_over_early"] =
                Percentile(total, LateFrom, LateTo, 0.95) / Percentile(total, EarlyFrom, EarlyTo, 0.95);
        if (const char* shots = std::getenv("WINDOW_BENCH_SHOTS"))
            app::WritePng(std::string(shots) + "/level" + std::to_string(level) + "_" +
                              std::to_string(width) + "x" + std::to_string(height) + ".png",
                          renderer.ReadBack());
        state.SetLabel(engine.Scenes().ActiveScene().Name() + ", " + window.RendererName());
        engine.Quit();
        play::ResetGameStatics();
    }
}

// One run each: a run is 6,000 frames.
BENCHMARK_CAPTURE(WindowLevel, Level1_540x960, 1, 540, 960)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WindowLevel, Level1_1080x1920, 1, 1080, 1920)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WindowLevel, Level5_540x960, 5, 540, 960)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(WindowLevel, Level5_1080x1920, 5, 1080, 1920)->Iterations(1)->Unit(benchmark::kSecond);
// Nobody sweeping: the crowd fills to the waiting list's limit and stays, so any change of the frame's cost
// over the run comes from play time alone.
BENCHMARK_CAPTURE(WindowLevel, Level1_540x960_NoHand, 1, 540, 960, false)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
