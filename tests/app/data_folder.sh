#!/usr/bin/env bash
# A data folder that cannot take a save is found at start-up, before the level starts: one line naming the
# folder and the reason, a failing exit status, and a save already there stays as it was. Cases: a file, a link
# to nothing, a read-only folder, a full disk, a folder without write permission (the last three where the
# system lets us mount a file system or drop root's rights of our own; skipped cases are said).
#   data_folder.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
source "$(dirname "$0")/work_folder.sh"
rm -rf "$data"
skipped=()

# Runs the game on $data (with "$@" before it) and expects it to refuse with exactly one line matching $1.
expect_refusal() {
    local line=$1 status=0
    shift
    "$@" "$game" --headless --frames 120 --seed 7 --data-dir "$data" > /dev/null 2> "$work/run.log" ||
        status=$?
    [[ $status -ne 0 ]] || fail "$line: the game ran"
    grep -Eq "$line" "$work/run.log" || fail "no line matching: $line"
    [[ $(grep -Ec "^(error: |idleshop: )" "$work/run.log") -eq 1 ]] || fail "$line: not one error line"
}

# A saved game, to see that a refusal leaves it whole.
save_a_game() {
    rm -rf "$data"
    mkdir -p "$data/Data"
    "$game" --headless --frames 30 --seed 7 --data-dir "$data" 2> "$work/save.log" || fail "saving failed"
    [[ -s $slot ]] || fail "no save to keep"
    sum=$(md5sum < "$slot")
}
kept() { [[ $(md5sum < "$slot") == "$sum" ]] && ! ls "$data/Data" | grep -q '\.bad\|\.tmp-'; }

rm -rf "$data" && echo "a file" > "$data"
expect_refusal "^idleshop: the data folder '$data' cannot be used: '$data' is a file, not a folder$"
rm -f "$data" && ln -s "$work/nowhere" "$data"
expect_refusal "^idleshop: the data folder '$data' cannot be used: '$data' is a link to '$work/nowhere', which does not exist$"
rm -f "$data"

if unshare --mount true 2> /dev/null; then
    save_a_game
    # shellcheck disable=SC2016
    expect_refusal "^error: SaveManager: the save folder '$data/Data' cannot take a save \(Read-only file system\); the game stops before it starts$" \
        unshare --mount sh -c 'mount --bind "$0" "$0" && mount -o remount,bind,ro "$0" && exec "$@"' "$data"
    kept || fail "read-only: the save changed"

    rm -rf "$data" && mkdir -p "$data"
    # shellcheck disable=SC2016
    expect_refusal "^error: SaveManager: the save folder '$data/Data' cannot take a save \(No space left on device\); the game stops before it starts$" \
        unshare --mount sh -c 'mount -t tmpfs -o size=64k tmpfs "$0" && { dd if=/dev/zero of="$0/fill" bs=4k 2> /dev/null; exec "$@"; }' "$data"
else
    skipped+=("read-only" "full")
fi

if unshare --user true 2> /dev/null; then
    # Without root's rights, as a player is: the folder's mode is what counts.
    rm -rf "$data" && mkdir -p "$data" && chmod 555 "$data"
    expect_refusal "^idleshop: the data folder '$data' cannot be used: Permission denied$" unshare --user
    chmod 755 "$data"
    save_a_game
    chmod 555 "$data/Data"
    expect_refusal "^error: SaveManager: the save folder '$data/Data' cannot take a save \(Permission denied\); the game stops before it starts$" \
        unshare --user
    chmod 755 "$data/Data"
    kept || fail "no permission: the save changed"
else
    skipped+=("no permission")
fi
echo "unusable data folders refused at start-up${skipped[*]:+; skipped here: ${skipped[*]}}"
