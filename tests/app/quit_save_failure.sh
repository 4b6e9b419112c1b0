#!/usr/bin/env bash
# A quit save that cannot land (the save folder was replaced by a file while the game ran) gives one clear
# error line and a failing exit status, so a launcher can tell that progress was not saved.
#   quit_save_failure.sh GAME WORKDIR [window]
# With "window", the game runs in its window under Xvfb instead of headless.
set -euo pipefail
game=$1 work=$2 mode=${3:-headless}
launcher=() options=(--headless) ready="^SaveManager initialized"
if [[ $mode == window ]]; then
    export LIBGL_ALWAYS_SOFTWARE=1
    launcher=(xvfb-run -a -s "-screen 0 1280x1024x24") options=() ready="^window: "
fi
rm -rf "$work"
mkdir -p "$work/data"
# The game's own process id goes to $work/pid, for the signal (xvfb-run stands between in window mode).
# shellcheck disable=SC2016
"${launcher[@]}" sh -c 'echo $$ > "$0/pid"; exec "$@"' "$work" "$game" "${options[@]}" --seed 7 \
    --data-dir "$work/data" 2> "$work/log" &
runner=$!
for _ in $(seq 300); do grep -q "$ready" "$work/log" 2> /dev/null && break; sleep 0.1; done
sleep 0.5
# Held still meanwhile: a headless game runs many game seconds in one real one, and a timed save would fail
# too.
pid=$(cat "$work/pid")
kill -STOP "$pid"
mv "$work/data/Data" "$work/data/Data.away"
echo "not a folder" > "$work/data/Data"
kill -TERM "$pid"
kill -CONT "$pid"
status=0
wait "$runner" || status=$?
if [[ $status -eq 0 ]]; then
    echo "the game exited 0 although its quit save failed" >&2
    exit 1
fi
# Held still at any point of a frame, the game may have been in the middle of a timed save, or be one frame
# short of one: that save fails too and says so on its own line, which is not the quit's.
errors=$(grep "^error: " "$work/log" | grep -vc "timed save failed; trying again" || true)
if [[ $errors -ne 1 ]] || ! grep -q "^error: .*progress not saved on quit: .*$work/data/Data" "$work/log"; then
    echo "expected one error line saying the progress was not saved; the log:" >&2
    cat "$work/log" >&2
    exit 1
fi
echo "exit status $status: $(grep '^error: ' "$work/log")"
