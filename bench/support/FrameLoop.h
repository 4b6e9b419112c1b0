// The timed loop of the frame benchmarks: one frame per iteration, with the heap allocations of those frames
// reported per frame.
#pragma once

#include "bench/support/AllocationCounter.h"
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench {

/// Runs `frame` once per iteration of `state`, then reports the allocations per frame as `counter`.
template <class Frame>
void RunFrames(benchmark::State& state, Frame&& frame, const char* counter = "allocs_per_frame") {
    const long long before = AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters[counter] =
        benchmark::Counter(static_cast<double>(AllocationCount() - before) / static_cast<double>(frames));
}

/// Steps `engine` through `warmUp` frames (starts, first layouts, list compaction), then one frame of 1/60 s
/// per iteration, as RunFrames.
inline void StepFrames(benchmark::State& state, engine::Engine& engine, int warmUp,
                       const char* counter = "allocs_per_frame") {
    constexpr float FrameTime = 1.0f / 60.0f;
    for (int i = 0; i < warmUp; ++i)
        engine.Step(FrameTime);
    RunFrames(
        state, [&] { engine.Step(FrameTime); }, counter);
}

} // namespace bench
