// Throughput of the float math helpers over a buffer of inputs, with heap allocations per call (expected 0).
#include "utility/MMathf.h"
#include "utility/MMathfExtensions.h"

#include "bench/support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using Tessal::MMathf;
using Tessal::MMathfExtensions;

const std::vector<float>& Inputs() {
    // Built on the first call, then shared by the benchmarks here; the fixed seed repeats the same
    // inputs on every run.
    static const std::vector<float> values = [] {
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> d(-1000.0f, 1000.0f);
        // The size must stay a power of two, because Run wraps its index with a mask.
        std::vector<float> v(4096);
        for (float& f : v)
            f = d(rng);
        return v;
    }();
    return values;
}

template <class F>
void Run(benchmark::State& state, F f) {
    // Fetched before the count is read, so that building the buffer isn't charged to the first
    // benchmark.
    const std::vector<float>& in = Inputs();
    std::size_t i = 0;
    long long before = bench::AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(in[i]));
        // At the end, 4095 + 1 = 4096 and 4096 & 4095 = 0, so the index wraps without a division.
        i = (i + 1) & (in.size() - 1);
    }
    state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                                                     static_cast<double>(state.iterations()));
}

void BM_Round(benchmark::State& s) {
    Run(s, [](float x) { return MMathf::Round(x); });
}
void BM_RoundSnap(benchmark::State& s) {
    Run(s, [](float x) { return MMathf::Round(x, 0.25f); });
}
void BM_RoundToInt(benchmark::State& s) {
    Run(s, [](float x) { return MMathf::RoundToInt(x); });
}
void BM_Repeat(benchmark::State& s) {
    Run(s, [](float x) { return MMathf::Repeat(x, 7.5f); });
}
void BM_Mod(benchmark::State& s) {
    Run(s, [](float x) { return MMathf::Mod(static_cast<int>(x), 7); });
}
void BM_Approximately(benchmark::State& s) {
    Run(s, [](float x) { return MMathf::Approximately(x, x + 1e-4f); });
}
void BM_Sin(benchmark::State& s) {
    Run(s, [](float x) { return MMathf::Sin(x); });
}
void BM_SmoothDamp(benchmark::State& s) {
    float v = 0;
    // v is captured by reference, so whatever one call leaves in it is where the next call starts.
    Run(s, [&v](float x) { return MMathf::SmoothDamp(0, x, v, 0.3f, MMathf::Infinity, 1.0f / 60.0f); });
}
void BM_ClampMagnitude(benchmark::State& s) {
    // Each vector is at least 2.24 long (the root of 1 + 4) and passes 10 once x is beyond about
    // 9.75 either way, as nearly all inputs are.
    Run(s, [](float x) { return MMathfExtensions::ClampMagnitude(engine::Vector3(x, 1, 2), 1, 10); });
}
void BM_RoundToIntVector3(benchmark::State& s) {
    Run(s, [](float x) { return MMathfExtensions::RoundToInt(engine::Vector3(x, -x, x * 0.5f)); });
}
void BM_DiscToSquare(benchmark::State& s) {
    // Scaling keeps x within 0.7 of zero, so with y at 0.3 the point is at most about 0.76 from
    // the centre, inside the unit disc.
    Run(s, [](float x) { return MMathf::DiscToSquare(engine::Vector2(x * 0.0007f, 0.3f)); });
}

} // namespace

BENCHMARK(BM_Round);
BENCHMARK(BM_RoundSnap);
BENCHMARK(BM_RoundToInt);
BENCHMARK(BM_Repeat);
BENCHMARK(BM_Mod);
BENCHMARK(BM_Approximately);
BENCHMARK(BM_Sin);
BENCHMARK(BM_SmoothDamp);
BENCHMARK(BM_ClampMagnitude);
BENCHMARK(BM_RoundToIntVector3);
BENCHMARK(BM_DiscToSquare);
