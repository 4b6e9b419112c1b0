#!/usr/bin/env bash
# A quit save that cannot land (the data folder is a file) gives one clear error line and a failing exit
# status, so a launcher can tell that progress was not saved.
#   quit_save_failure.sh GAME WORKDIR [window]
# With "window", the game runs in its window under Xvfb instead of headless.
set -euo pipefail
game=$1 work=$2 mode=${3:-headless}
run=("$game" --headless)
if [[ $mode == window ]]; then
    export LIBGL_ALWAYS_SOFTWARE=1
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "$game")
fi
rm -rf "$work"
mkdir -p "$work"
echo "not a folder" > "$work/data"
status=0
"${run[@]}" --frames 30 --seed 7 --data-dir "$work/data" 2> "$work/log" || status=$?
if [[ $status -eq 0 ]]; then
    echo "the game exited 0 although its quit save failed" >&2
    exit 1
fi
errors=$(grep -c "^error: " "$work/log" || true)
if [[ $errors -ne 1 ]] || ! grep -q "^error: .*progress not saved on quit: .*$work/data/Data" "$work/log"; then
    echo "expected one error line saying the progress was not saved; the log:" >&2
    cat "$work/log" >&2
    exit 1
fi
echo "exit status $status: $(grep '^error: ' "$work/log")"
