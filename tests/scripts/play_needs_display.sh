#!/usr/bin/env bash
# ./play.sh on a machine without a display stops at once with a message that names --headless, before it
# builds anything; --headless, --help and a display let it go on to the build. A stand-in cmake on the
# PATH notes each call and fails, so nothing is built and nothing runs.
#   play_needs_display.sh SOURCE_DIR WORKDIR
set -euo pipefail
source_dir=$1 work=$2
rm -rf "$work"
mkdir -p "$work/bin"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
cat > "$work/bin/cmake" <<STUB
#!/usr/bin/env bash
echo "\$*" >> "$work/cmake.calls"
exit 3
STUB
chmod +x "$work/bin/cmake"

# play [VAR=VALUE...] -- ARGS...: play.sh's status, with its output in $work/out.
play() {
    local vars=()
    while [[ $1 != -- ]]; do
        vars+=("$1")
        shift
    done
    shift
    rm -f "$work/cmake.calls"
    local status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR PATH="$work/bin:$PATH" "${vars[@]}" \
        "$source_dir/play.sh" "$@" > "$work/out" 2>&1 || status=$?
    return $status
}

status=0
play -- || status=$?
[[ $status -eq 1 ]] || fail "without a display: status $status, not 1"
[[ ! -e "$work/cmake.calls" ]] || fail "without a display it went on to the build: $(cat "$work/cmake.calls")"
grep -q -- "--headless" "$work/out" || fail "the message does not name --headless: $(cat "$work/out")"
! grep -q "XDG_RUNTIME_DIR" "$work/out" || fail "the Wayland library's line reached the terminal"

for run in "-- --headless --frames 10" "-- --help" "DISPLAY=:99 --"; do
    # shellcheck disable=SC2086
    play $run || true
    [[ -e "$work/cmake.calls" ]] || fail "'$run' stopped before the build: $(cat "$work/out")"
done
echo "ok"
