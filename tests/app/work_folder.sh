# Sourced by the app's script tests once $work is set: empties $work, makes $data with its Data folder, names
# the save slot $slot, and gives fail, which says what went wrong, shows the runs' logs and exits 1, and
# wait_for_line FILE PATTERN, which waits up to 30 s for a line of FILE to match PATTERN (grep) or fails.
data=$work/data
slot=$data/Data/SaveData_1.save
rm -rf "$work"
mkdir -p "$data/Data"

fail() {
    echo "$*" >&2
    for log in "$work"/*.log; do
        [[ -e $log ]] && { echo "--- $log" >&2; cat "$log" >&2; }
    done
    exit 1
}

wait_for_line() {
    local _
    for _ in $(seq 600); do
        grep -q -- "$2" "$1" 2> /dev/null && return 0
        sleep 0.05
    done
    fail "no line matching '$2' in $1 after 30 s"
}
