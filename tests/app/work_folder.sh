# Sourced by the app's script tests once $work is set: empties $work, makes $data with its Data folder, names
# the save slot $slot, and gives fail, which says what went wrong, shows the runs' logs and exits 1.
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
