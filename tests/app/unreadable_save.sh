#!/usr/bin/env bash
# A save file that is there but cannot be read (no permission) is neither moved nor played over: one line
# naming the file and the reason, exit status 1, and the file stays as it was. Without root's rights, as a
# player is; skipped (77) where the system does not let us drop them.
#   unreadable_save.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
source "$(dirname "$0")/work_folder.sh"
if ! unshare --user true 2> /dev/null; then
    echo "skipped: unshare --user is not permitted here"
    exit 77
fi
"$game" --headless --frames 30 --seed 7 --data-dir "$data" 2> "$work/save.log" || fail "saving failed"
[[ -s $slot ]] || fail "no save"
sum=$(md5sum < "$slot")
chmod 000 "$slot"
status=0
unshare --user "$game" --headless --frames 120 --seed 7 --data-dir "$data" > /dev/null 2> "$work/run.log" ||
    status=$?
chmod 644 "$slot"
[[ $status -eq 1 ]] || fail "exit status $status, not 1"
grep -q "^error: SaveManager: the save file '$slot' cannot be read (Permission denied); the game stops, and the file stays as it is$" \
    "$work/run.log" || fail "no line naming the file and the reason"
[[ $(grep -c "^error: " "$work/run.log") -eq 1 ]] || fail "not one error line"
[[ $(md5sum < "$slot") == "$sum" ]] || fail "the save changed"
[[ $(ls "$data/Data") == "SaveData_1.save" ]] || fail "the save folder changed: $(ls "$data/Data")"
echo "an unreadable save stopped the game and stayed as it was"
