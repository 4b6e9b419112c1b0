// The shipped game played by the scripted player of the end-to-end tests, headless, from a new game on an
// empty data folder: ten game minutes, and a soak of three game hours. Wall time, the process's peak
// resident memory (and, for the soak, how much of it came after the first hour), heap allocations per frame,
// purchases and the level reached; the money rules are checked after every frame and a break fails the case.
#include "engine/core/Log.h"
#include "tests/game/startup/TempDataFolder.h"
#include "tests/support/ScriptedPlayer.h"

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

namespace {

constexpr double OneHour = 3600;

/// The process's peak resident memory so far.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void ScriptedPlay(benchmark::State& state, double seconds) {
    engine::Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        TempDataFolder data;
        const auto start = std::chrono::steady_clock::now();
        const long long allocationsBefore = bench::AllocationCount();
        play::ScriptedGame game(7, IDLESHOP_CONTENT_DIR);
        // A soak also reports how much the peak still grew after its first hour.
        const double firstPart = seconds > OneHour ? OneHour : seconds;
        game.PlayFor(firstPart);
        const double peakAtOneHour = PeakRssMb();
        game.PlayFor(seconds - firstPart);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const play::PlayRecord& record = game.Record();
        state.counters["wall_s"] = wall;
        state.counters["peak_rss_mb"] = PeakRssMb();
        state.counters["final_level"] = play::LevelNumber(game.Game().Scenes().ActiveScene().Name());
        state.counters["allocs_per_frame"] =
            static_cast<double>(bench::AllocationCount() - allocationsBefore) /
            static_cast<double>(record.Frames);
        state.counters["purchases"] = record.Purchases;
        if (seconds > OneHour)
            state.counters["rss_growth_after_1h_mb"] = PeakRssMb() - peakAtOneHour;
        if (!record.MoneyRuleBroken.empty())
            state.SkipWithError(record.MoneyRuleBroken.c_str());
        game.Quit();
    }
}
// One run each: a run is longer than the minimum benchmark time.
BENCHMARK_CAPTURE(ScriptedPlay, 600s, 600.0)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ScriptedPlay, 10800s, 10800.0)->Unit(benchmark::kSecond);

} // namespace
