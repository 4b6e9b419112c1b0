#!/usr/bin/env bash
# A screenshot that cannot be written whole (a full disk) is an error: one line naming the file and the reason,
# and exit status 1, like a screenshot whose folder is missing.
#   screenshot_write_failure.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
source "$(dirname "$0")/work_folder.sh"
# Exits 1 with the log when the run for screenshot $1 does not fail with one line naming $1 and reason $2.
expect_failure() {
    local file=$1 reason=$2 status=0
    shift 2
    "$@" "$game" --headless --frames 2 --seed 7 --data-dir "$data" --screenshot "$file" 2> "$work/run.log" ||
        status=$?
    [[ $status -eq 1 ]] || fail "screenshot $file: exit status $status, not 1"
    grep -q "^idleshop: cannot write screenshot $file: $reason" "$work/run.log" ||
        fail "screenshot $file: no line naming the file and '$reason'"
}
expect_failure /dev/full "No space left on device"
expect_failure "$work/no-folder/shot.png" "No such file or directory"
# A real file on a full file system, where the system lets us mount one of our own.
if unshare --mount true 2> /dev/null; then
    mkdir -p "$work/small"
    # shellcheck disable=SC2016
    expect_failure "$work/small/shot.png" "No space left on device" \
        unshare --mount sh -c 'mount -t tmpfs -o size=16k tmpfs "$0" && exec "$@"' "$work/small"
fi
echo "unwritable screenshots: exit status 1 with the reason"
