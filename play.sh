#!/usr/bin/env bash
# Builds the game in Release and starts it in its window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
scripts/ensure-packages.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target idleshop
exec build/release/app/idleshop "$@"
