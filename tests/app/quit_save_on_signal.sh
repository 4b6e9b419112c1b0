#!/usr/bin/env bash
# The quit save runs when the game is stopped by SIGINT or SIGTERM: the slot file appears and the exit is clean.
set -euo pipefail
game="$1"
data="$2"
for signal in INT TERM; do
    rm -rf "$data"
    "$game" --headless --data-dir "$data" &
    pid=$!
    sleep 1
    kill -s "$signal" "$pid"
    wait "$pid"
    if [[ ! -s "$data/Data/SaveData_1.save" ]]; then
        echo "no save file after SIG$signal" >&2
        exit 1
    fi
done
