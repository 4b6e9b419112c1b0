#!/usr/bin/env bash
# A second game on a data folder that a running game holds is refused in one line, with a failing exit status,
# and changes nothing of the first one's saves (not even the temporary of a save in flight); the first game
# saves on as before, and once it has quit the folder is free again.
#   second_game.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
source "$(dirname "$0")/work_folder.sh"
first=
trap '[[ -n $first ]] && kill -KILL "$first" 2> /dev/null; true' EXIT
listing() { find "$data" -printf '%P %y %s %T@ %i\n' | sort; }

"$game" --headless --seed 7 --data-dir "$data" > /dev/null 2> "$work/first.log" &
first=$!
for _ in $(seq 600); do [[ -s $slot ]] && break; sleep 0.1; done
[[ -s $slot ]] || fail "the first game made no timed save"
# Held still, so that nothing of the first game changes the folder while the second one starts.
kill -STOP "$first"
echo "in flight" > "$slot.tmp-inflight0000"
before=$(listing)
status=0
"$game" --headless --frames 120 --seed 7 --data-dir "$data" > /dev/null 2> "$work/second.log" || status=$?
[[ $status -ne 0 ]] || fail "the second game ran"
[[ $(wc -l < "$work/second.log") -eq 1 ]] || fail "the second game said more than one line"
grep -q "^idleshop: another game is running on the data folder '$data'" "$work/second.log" ||
    fail "the second game did not say why it stopped"
[[ $(listing) == "$before" ]] || fail "the second game changed the folder: $(diff <(echo "$before") <(listing))"
rm "$slot.tmp-inflight0000"

saved=$(stat -c "%y %i" "$slot")
kill -CONT "$first"
# Up to its next timed save (each one replaces the file), however fast the machine plays.
for _ in $(seq 600); do [[ $(stat -c "%y %i" "$slot") != "$saved" ]] && break; sleep 0.1; done
kill -TERM "$first"
status=0
wait "$first" || status=$?
first=
[[ $status -eq 0 ]] || fail "the first game exited with $status"
[[ $(stat -c "%y %i" "$slot") != "$saved" ]] || fail "the first game saved nothing after the second one"
! grep -q "^error: " "$work/first.log" || fail "an error line in the first game's log"

"$game" --headless --frames 30 --seed 7 --data-dir "$data" 2> "$work/third.log" || fail "the folder stayed held"
echo "a second game was refused and touched nothing; the first saved on"
