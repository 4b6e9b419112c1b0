#!/usr/bin/env bash
# --play on the real game: a headless run of "Kit Sample" restores the saved game and saves it again on quit,
# keeping the saved level; an unknown scene (the error lists those there are) and the first scene (which only
# starts the level) are errors.
#   play_scene.sh GAME CONTENT_DIR WORKDIR
set -euo pipefail
game=$1 content=$2 work=$3
source "$(dirname "$0")/work_folder.sh"
key=$(sed -n 's/.*"PassPhrase": *"\([^"]*\)".*/\1/p' "$content/assets/SaveStore.json")
[[ -n $key ]] || fail "no pass phrase in SaveStore.json"
# The save's scramble on ASCII text: each byte XOR the pass-phrase byte at the same position, cycling.
scramble() {
    local i=0 byte k
    for byte in $(od -An -v -tu1); do
        printf -v k '%d' "'${key:$((i % ${#key})):1}"
        printf "\\x$(printf '%02x' $((byte ^ k)))"
        i=$((i + 1))
    done
}

# A saved game on Level 1 with some money.
printf '{\n  "CurrentMoney": 77,\n  "CurrentScene": "Level 1"\n}' | scramble > "$slot"

"$game" --headless --frames 180 --seed 7 --data-dir "$data" --play "Kit Sample" 2> "$work/run.log" ||
    fail "the run failed"
grep -q '^--play: playing "Kit Sample"' "$work/run.log" || fail "no line telling which scene plays"
! grep -q '^error: ' "$work/run.log" || fail "an error line in the log"
record=$(scramble < "$slot")
grep -q '"CurrentMoney": 77,' <<< "$record" || fail "the money was not kept: $record"
grep -q '"CurrentScene": "Level 1",' <<< "$record" || fail "the saved level changed: $record"

if "$game" --headless --frames 10 --data-dir "$data" --play "No Such Scene" 2> "$work/run.log"; then
    fail "an unknown scene ran"
fi
grep -q 'no scene named "No Such Scene"; the scenes to play are "Level 1", ' "$work/run.log" ||
    fail "the error does not name the scene and list the levels"
first=$(sed -n 's/.*"Scenes": *\["\([^"]*\)".*/\1/p' "$content/manifest.json")
if "$game" --headless --frames 10 --data-dir "$data" --play "$first" 2> "$work/run.log"; then
    fail "the first scene ran as a level"
fi
grep -q "\"$first\" is the first scene" "$work/run.log" || fail "the error does not name the first scene"
echo "played Kit Sample; the save kept Level 1 and the money"
