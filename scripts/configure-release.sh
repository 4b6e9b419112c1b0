#!/usr/bin/env bash
# Configures build/release, the Release build that ./play.sh and ./test.sh share. Both come here, so the
# folder has one set of options and neither script rebuilds what the other one built.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DIDLESHOP_WERROR=ON >/dev/null
