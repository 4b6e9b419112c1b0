// Tweens: 10,000 running tweens stepped per frame (time per tween, heap allocations per frame), and
// tweens and sequences started every frame in steady play (allocations once the slot pool is warm).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

#include "bench/support/FrameLoop.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Step length for the benchmark that drives its own frames; StepFrames has a constant of its own.
constexpr float Frame = 1.0f / 60.0f;

// The builder fills a local vector through a reference, so it has to run during Start, before the
// return. Callers index the result straight away and rely on it holding `count` transforms.
std::vector<engine::Transform*> MakeObjects(engine::Engine& engine, int count) {
    std::vector<engine::Transform*> objects;
    engine.Scenes().RegisterBuilder("Bench", [&objects, count] {
        for (int i = 0; i < count; ++i)
            objects.push_back(&engine::GameObject::Create("o").GetTransform());
    });
    engine.Scenes().SetManifest({"Bench"});
    engine.Start();
    return objects;
}

// Every tween gets a loop count of -1, so that none finishes and the load stays at 10,000 however
// many frames are timed.
void StepTenThousandTweens(benchmark::State& state) {
    constexpr int Count = 10000;
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    auto objects = MakeObjects(engine, Count);
    for (int i = 0; i < Count; ++i) {
        auto& t = *objects[i];
        // Interleaves four kinds of tween, 2,500 of each, so neighbouring objects run different
        // ones.
        switch (i % 4) {
        case 0:
            engine::Tweens::LocalMove(t, {1, 2, 0}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
            break;
        case 1:
            engine::Tweens::Scale(t, 1.2f, 1.0f)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetEase(engine::Ease::InOutSine);
            break;
        case 2:
            engine::Tweens::Jump(t, {0, 0, 3}, 2, 2, 1.0f).SetLoops(-1, engine::LoopType::Restart);
            break;
        default:
            engine::Tweens::LocalRotate(t, engine::Quaternion::Euler(0, 90, 0), 1.0f).SetLoops(-1);
            break;
        }
    }
    bench::StepFrames(state, engine, 10, "allocs/frame");
    state.counters["tweens"] = engine.GetSystem<engine::TweenRunner>().ActiveCount();
    // The rate flag multiplies Count by the iterations and divides by the time; the invert flag
    // then turns tweens per second into seconds per tween. A frame of 500 microseconds gives 20
    // million per second, shown as 50n.
    state.counters["ns/tween"] = benchmark::Counter(Count, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}
BENCHMARK(StepTenThousandTweens)->Unit(benchmark::kMicrosecond);

// Starts 100 tweens or sequences a frame, in turn over 1,000 objects. An object's turn returns
// after 10 frames, about 0.17 s, which is less than the shortest duration used, so tweens overlap
// on the same object.
void StartTweensInSteadyPlay(benchmark::State& state) {
    constexpr int Count = 1000, PerFrame = 100;
    engine::Log::SetConsoleEnabled(false);
    engine::Engine engine;
    auto objects = MakeObjects(engine, Count);
    int next = 0, completed = 0;
    auto frame = [&] {
        for (int i = 0; i < PerFrame; ++i) {
            auto& t = *objects[next];
            next = (next + 1) % Count;
            if (i % 10 == 0) {
                // The jump fills 0 to 0.3 s and the move follows it to 0.5 s, which makes these
                // the longest-lived items. Ten of the 100 starts in a frame are sequences.
                engine::Tweens::Sequence()
                    .Insert(0, engine::Tweens::Jump(t, t.Position(), 2, 1, 0.3f))
                    .Insert(0.3f, engine::Tweens::Move(t, {0, 0, 0}, 0.2f).SetEase(engine::Ease::InBack))
                    .OnComplete([&completed] { ++completed; });
            } else {
                engine::Tweens::LocalMove(t, {0, 1, 0}, 0.25f).SetRelative().OnComplete([&completed] {
                    ++completed;
                });
            }
        }
        engine.Step(Frame);
    };
    // These 120 frames last 2 s, four times the longest sequence, so starts and completions
    // balance before timing begins.
    for (int i = 0; i < 120; ++i) // warm: the pool reaches its steady size
        frame();

    // The timed lambda also creates the tweens and their callbacks, so their allocations count
    // along with those of the step.
    bench::RunFrames(state, frame, "allocs/frame");
    state.counters["slots"] = engine.GetSystem<engine::TweenRunner>().SlotCount();
    state.counters["started/frame"] = PerFrame;
    benchmark::DoNotOptimize(completed);
}
BENCHMARK(StartTweensInSteadyPlay)->Unit(benchmark::kMicrosecond);

} // namespace
