#!/usr/bin/env bash
# Starts a game executable in a window under Xvfb (Mesa's software renderer) on a fresh data folder for a
# number of frames, writes a screenshot of the last one and checks its pixels. With --saved-game, WRITER
# first puts the saved game RECORD (JSON) into the data folder.
#   run_under_xvfb.sh [--saved-game WRITER RECORD] GAME CHECKER WORKDIR FRAMES [checker arguments...]
#                     [-- game arguments...]
set -euo pipefail
writer="" record=""
if [[ "${1:-}" == "--saved-game" ]]; then
    writer=$2 record=$3
    shift 3
fi
game=$1 checker=$2 work=$3 frames=$4
shift 4
checks=()
while [[ $# -gt 0 && "$1" != "--" ]]; do
    checks+=("$1")
    shift
done
[[ $# -gt 0 ]] && shift
rm -rf "$work"
mkdir -p "$work/data"
if [[ -n "$writer" ]]; then
    "$writer" "$work/data" "$record"
fi
export LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$game" --frames "$frames" --seed 7 --data-dir "$work/data" --screenshot "$work/screenshot.png" "$@"
"$checker" "$work/screenshot.png" "${checks[@]}"
