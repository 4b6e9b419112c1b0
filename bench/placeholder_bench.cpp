/*
 * Times rotating a vector by a quaternion, each product starting from the result of the last.
 */
#include "engine/math/Quaternion.h"

#include <benchmark/benchmark.h>

static void QuaternionRotate(benchmark::State& state) {
    engine::Quaternion q = engine::Quaternion::Euler(10, 20, 30);
    engine::Vector3 v{1, 2, 3};
    for (auto _ : state) {
        v = q * v;
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(QuaternionRotate);
