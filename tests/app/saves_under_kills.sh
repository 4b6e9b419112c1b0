#!/usr/bin/env bash
# Saves of the real game when runs are killed and when process ids repeat.
#   saves_under_kills.sh GAME WORKDIR kills
#     Runs killed at random moments (SIGKILL, so no quit save): a killed save's temporary is removed by the
#     next run, so at most one is ever left, and every run restores the slot file without an error.
#   saves_under_kills.sh GAME WORKDIR pid-namespace
#     The game as process 1 of a new PID namespace, as in a container, with the temporaries of an earlier
#     process 1 in the folder: every timed save of the run lands. Exits 77 (skipped) where unshare is not
#     permitted.
set -euo pipefail
game=$1 work=$2 mode=$3
source "$(dirname "$0")/work_folder.sh"
# The game running in the background, killed whatever way the script ends.
runner=
trap '[[ -n $runner ]] && kill -KILL "$runner" 2> /dev/null; true' EXIT
temporaries() { find "$data/Data" -name 'SaveData_1.save.tmp-*' | wc -l; }
no_errors() { ! grep -q "^error: " "$1" || fail "$2: an error line in the log"; }
# Starts the game in the background as $runner, for ever, with its log in $1.
start() {
    local log=$1
    shift
    "$@" --headless --seed 7 --data-dir "$data" > /dev/null 2> "$log" &
    runner=$!
}
stop() {
    kill -KILL "$runner"
    wait "$runner" 2> /dev/null || true
    runner=
}
# Waits up to 60 s for the slot file to be there; a failed save fails at once.
await_slot() {
    for _ in $(seq 600); do
        [[ -s $slot ]] && return 0
        no_errors "$2" "$1"
        sleep 0.1
    done
    fail "$1: no timed save landed"
}

case $mode in
kills)
    # An earlier run killed mid-save left its temporary, under the old naming and the new.
    echo stale > "$slot.tmp-$$-0"
    echo stale > "$slot.tmp-0123456789ab"
    for run in $(seq 30); do
        start "$work/run.log" "$game"
        # Once the store has started (the services are up), at a random moment among the saves.
        wait_for_line "$work/run.log" "^SaveManager initialized"
        # With no save yet the store starts at the first timed save, however long the level takes to get there.
        [[ $run -eq 1 ]] && await_slot "run 1" "$work/run.log"
        sleep "0.$(printf '%03d' $((RANDOM % 300)))"
        stop
        [[ $(temporaries) -le 1 ]] || fail "run $run: $(temporaries) temporaries left"
        no_errors "$work/run.log" "run $run"
    done
    [[ -s $slot ]] || fail "no save after 30 runs"
    # A run to its end removes what the last kill left and restores the slot cleanly.
    "$game" --headless --frames 60 --seed 7 --data-dir "$data" 2> "$work/last.log" || fail "last run failed"
    no_errors "$work/last.log" "last run"
    [[ $(temporaries) -eq 0 ]] || fail "$(temporaries) temporaries after a clean run"
    echo "30 killed runs: never more than one temporary, the slot always restored"
    ;;
pid-namespace)
    isolate=(unshare --pid --fork --mount-proc --kill-child)
    if ! "${isolate[@]}" true 2> /dev/null; then
        echo "skipped: unshare --pid is not permitted here"
        exit 77
    fi
    # What an earlier process 1 left when it was killed between writing its temporaries and renaming them.
    for n in $(seq 0 199); do echo stale > "$slot.tmp-1-$n"; done

    # A run as process 1, killed once its timed saves have started to land.
    start "$work/killed.log" "${isolate[@]}" "$game"
    await_slot "first run" "$work/killed.log"
    sleep 0.3
    stop
    no_errors "$work/killed.log" "first run"
    [[ $(temporaries) -le 1 ]] || fail "first run: $(temporaries) temporaries left"

    # Again as process 1, with the old names taken once more: 1900 frames are 31.7 s of game time, so three
    # timed saves and the quit save. Where the system lets us trace, count the renames onto the slot file.
    for n in $(seq 0 199); do echo stale > "$slot.tmp-1-$n"; done
    run=("${isolate[@]}" "$game" --headless --frames 1900 --seed 7 --data-dir "$data")
    if ASAN_OPTIONS=detect_leaks=0 strace -f -qq -o /dev/null true 2> /dev/null; then
        ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e trace=rename,renameat,renameat2 -o "$work/renames" \
            "${run[@]}" 2> "$work/second.log" || fail "second run failed"
        landed=$(grep -c "SaveData_1.save.tmp-[a-z0-9]*\", [^,]*\"$slot\") = 0" "$work/renames" || true)
        [[ $landed -eq 4 ]] || fail "second run: $landed of 4 saves landed"
    else
        "${run[@]}" 2> "$work/second.log" || fail "second run failed"
    fi
    no_errors "$work/second.log" "second run"
    [[ $(temporaries) -eq 0 ]] || fail "second run: $(temporaries) temporaries left"
    echo "as process 1 after an earlier process 1's temporaries: every save landed"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
