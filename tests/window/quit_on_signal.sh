#!/usr/bin/env bash
# The game in its window under Xvfb, stopped by SIGTERM or SIGINT, quits through the engine: the
# application-quit save writes the slot file and the exit is clean.
#   quit_on_signal.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
for signal in TERM INT; do
    rm -rf "$work"
    mkdir -p "$work/data"
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
        sh -c 'echo $$ > "$1/pid"; exec "$2" --seed 7 --data-dir "$1/data"' sh "$work" "$game" &
    runner=$!
    for _ in $(seq 50); do [[ -s "$work/pid" ]] && break; sleep 0.1; done
    sleep 2 # the window is up and frames are running
    kill -s "$signal" "$(cat "$work/pid")"
    if ! wait "$runner"; then
        echo "the game did not exit cleanly after SIG$signal" >&2
        exit 1
    fi
    if [[ ! -s "$work/data/Data/SaveData_1.save" ]]; then
        echo "no save file after SIG$signal" >&2
        exit 1
    fi
done
echo "saved on quit after SIGTERM and SIGINT"
