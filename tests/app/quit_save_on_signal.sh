#!/usr/bin/env bash
# The quit save runs when the game is stopped by SIGINT, SIGTERM or SIGHUP (a closing terminal): the slot file
# appears and the exit is clean; under nohup a SIGHUP changes nothing. A log pipe whose reader has gone
# (SIGPIPE) does not end the game.
#   quit_save_on_signal.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
source "$(dirname "$0")/work_folder.sh"
# Runs "$@" in place of the shell with hang-ups at their default, whatever this script inherited (under nohup
# they come ignored, and the game keeps them so).
# shellcheck disable=SC2016
hang_ups_default() { exec perl -e '$SIG{HUP} = "DEFAULT"; exec @ARGV or exit 127' "$@"; }
for signal in INT TERM HUP; do
    rm -rf "$data"
    hang_ups_default "$game" --headless --data-dir "$data" 2> "$work/$signal.log" &
    pid=$!
    # Once the services are up, so that the save manager is there to save.
    wait_for_line "$work/$signal.log" "^SaveManager initialized"
    sleep 0.5
    kill -s "$signal" "$pid"
    status=0
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || fail "SIG$signal: exit status $status"
    [[ -s $slot ]] || fail "no save file after SIG$signal"
done

# Started to outlive its terminal (nohup ignores the hang-up), the game plays on through a SIGHUP; a polite
# kill still ends it with its save.
rm -rf "$data"
(
    trap '' HUP
    exec "$game" --headless --seed 7 --data-dir "$data" 2> "$work/nohup.log"
) &
pid=$!
wait_for_line "$work/nohup.log" "^SaveManager initialized"
kill -s HUP "$pid"
sleep 1
kill -0 "$pid" 2> /dev/null || fail "a game that ignores hang-ups ended on SIGHUP"
kill -s TERM "$pid"
status=0
wait "$pid" || status=$?
[[ $status -eq 0 ]] || fail "after an ignored SIGHUP: exit status $status"
[[ -s $slot ]] || fail "after an ignored SIGHUP: no save file"

# Runs "$@" with standard error on a pipe whose reader is closed before it starts: every line it writes
# there fails, from the first one on.
with_closed_log() {
    perl -e 'pipe(my $r, my $w) or die "pipe: $!"; close $r; open(STDERR, ">&", $w) or die "dup: $!";
             close $w; exec @ARGV or exit 127' "$@"
}
rm -rf "$data"
status=0
with_closed_log "$game" --headless --frames 300 --seed 7 --data-dir "$data" > /dev/null || status=$?
[[ $status -eq 0 ]] || fail "with its log pipe closed: exit status $status"
[[ -s $slot ]] || fail "with its log pipe closed: no save file"
# A line said before the game runs (here an option error) is no different: the option error's own status.
status=0
with_closed_log "$game" --no-such-option > /dev/null || status=$?
[[ $status -eq 2 ]] || fail "an option error with its log pipe closed: exit status $status, not 2"
echo "SIGINT, SIGTERM and SIGHUP saved on quit; an ignored SIGHUP and a closed log pipe did not end the game"
