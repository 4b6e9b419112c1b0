#!/usr/bin/env bash
# Builds the game in Release and starts it in its window. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

# The window needs a display: say so before building, not after. --headless and --help need none, and a
# video driver chosen through SDL_VIDEODRIVER is SDL's business.
needs_display=1
for arg in "$@"; do
    case "$arg" in
    --headless | --help | -h) needs_display=0 ;;
    esac
done
if [[ $needs_display -eq 1 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
    cat >&2 <<'MSG'
play.sh: there is no display to open the game's window on (neither DISPLAY nor WAYLAND_DISPLAY is set).
  Play it on a desktop, or under a virtual display:  xvfb-run -a ./play.sh
  Or run it without a window:                        ./play.sh --headless --frames 600 --screenshot shot.png
MSG
    exit 1
fi

scripts/ensure-packages.sh
scripts/configure-release.sh
cmake --build build/release -j "$(nproc)" --target idleshop
exec build/release/app/idleshop "$@"
