#!/usr/bin/env bash
# Builds everything with the sanitizers and runs every test; then builds the benchmarks in Release.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/ensure-packages.sh
jobs=$(nproc)

cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DIDLESHOP_SANITIZE=ON -DIDLESHOP_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 600

scripts/configure-release.sh
cmake --build build/release -j "$jobs" --target benchmarks
