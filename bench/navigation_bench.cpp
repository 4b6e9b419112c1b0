// Navigation on a level-sized mesh: the mesh build time of a level, and the cost of a frame per agent with
// 200 and 2,000 agents of which a third are walking (it should stay flat as the count grows).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

float Half = 50; // a 100 x 100 level

Vector3 RandomPoint() {
    return {Random::Range(-Half + 2, Half - 2), 0, Random::Range(-Half + 2, Half - 2)};
}

// Ground, a raised terrace, a row of walls and scattered boxes.
void BuildLevel() {
    GameObject::Create("ground").AddComponent<NavMeshSurface>().Size = {2 * Half, 0, 2 * Half};
    auto& terrace = GameObject::Create("terrace");
    terrace.GetTransform().SetPosition({30, 0.15f, 30});
    terrace.AddComponent<NavMeshSurface>().Size = {16, 0.3f, 16};
    for (int i = 0; i < 6; ++i) {
        auto& wall = GameObject::Create("wall");
        wall.GetTransform().SetPosition({-30.0f + 12 * static_cast<float>(i), 1, -10});
        wall.GetTransform().SetEulerAngles({0, 15.0f * static_cast<float>(i), 0});
        wall.AddComponent<NavMeshObstacle>().Size = {1, 2, 8};
    }
    for (int i = 0; i < 24; ++i) {
        auto& box = GameObject::Create("box");
        box.GetTransform().SetPosition(
            {Random::Range(-Half + 5, Half - 5), 1, Random::Range(-Half + 5, Half - 5)});
        box.AddComponent<NavMeshObstacle>().Size = {2, 2, 2};
    }
}

void LevelMeshBuild(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Half = 50;
    Engine engine(EngineOptions{3u});
    engine.Scenes().RegisterBuilder("Level", BuildLevel);
    engine.Scenes().SetManifest({"Level"});
    engine.Start();
    NavigationSystem& navigation = engine.GetSystem<NavigationSystem>();
    for (auto _ : state)
        navigation.Build(engine.Scenes().ActiveScene());
    state.counters["polygons"] = navigation.Mesh() ? navigation.Mesh()->PolygonCount() : 0;
}
BENCHMARK(LevelMeshBuild)->Unit(benchmark::kMillisecond);

void AgentsFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int count = static_cast<int>(state.range(0));
    Half = static_cast<float>(state.range(1)) / 2;
    Engine engine(EngineOptions{5u});
    std::vector<NavMeshAgent*> agents;
    engine.Scenes().RegisterBuilder("Level", [&] {
        BuildLevel();
        for (int i = 0; i < count; ++i) {
            auto& o = GameObject::Create("agent");
            o.GetTransform().SetPosition(RandomPoint());
            auto& agent = o.AddComponent<NavMeshAgent>();
            agent.Radius = 0.35f;
            agent.StoppingDistance = 0.3f;
            agents.push_back(&agent);
        }
    });
    engine.Scenes().SetManifest({"Level"});
    engine.Start();
    NavigationSystem& navigation = engine.GetSystem<NavigationSystem>();
    std::vector<NavMeshAgent*> walkers;
    for (std::size_t i = 0; i < agents.size(); i += 3)
        walkers.push_back(agents[i]);
    auto retarget = [&] {
        for (NavMeshAgent* a : walkers)
            if (a->RemainingDistance() <= a->StoppingDistance)
                a->SetDestination(RandomPoint());
    };
    retarget();
    for (int i = 0; i < 30; ++i) { // settle the first pushes and paths
        navigation.Step(1.0f / 60);
        retarget();
    }
    for (auto _ : state) {
        navigation.Step(1.0f / 60);
        state.PauseTiming();
        retarget();
        state.ResumeTiming();
    }
    state.counters["ns/agent"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Agents and level side: the first two share the level; the third keeps the first one's crowd density.
BENCHMARK(AgentsFrame)->Args({200, 100})->Args({2000, 100})->Args({2000, 316})->Unit(benchmark::kMicrosecond);

} // namespace
