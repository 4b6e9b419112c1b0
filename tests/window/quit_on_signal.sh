#!/usr/bin/env bash
# The game in its window under Xvfb, stopped by SIGTERM, SIGINT or SIGHUP, quits through the engine: the
# application-quit save writes the slot file and the exit is clean.
#   quit_on_signal.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
for signal in TERM INT HUP; do
    rm -rf "$work"
    mkdir -p "$work/data"
    # Hang-ups at their default, whatever this script inherited (under nohup they come ignored).
    # shellcheck disable=SC2016
    LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" \
        perl -e '$SIG{HUP} = "DEFAULT"; exec @ARGV or exit 127' \
        sh -c 'echo $$ > "$1/pid"; exec "$2" --seed 7 --data-dir "$1/data" 2> "$1/log"' sh "$work" "$game" &
    runner=$!
    # Wait for the window to be up (its log line), then let a few frames run.
    for _ in $(seq 300); do grep -q "^window: " "$work/log" 2>/dev/null && break; sleep 0.1; done
    sleep 0.5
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
echo "saved on quit after SIGTERM, SIGINT and SIGHUP"
