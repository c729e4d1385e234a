# Shared steps of the end-to-end tests: each test starts its own X displays and drives the
# real game binary with xdotool. Expects GAME, RESOURCES, SEND_CLOSE and AUDIO_PROBE.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/headless.sh"

: "${GAME:?}" "${RESOURCES:?}" "${SEND_CLOSE:?}" "${AUDIO_PROBE:?}"
WORK=$(mktemp -d)
PIDS=()

cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    stop_xvfb
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    for f in "$WORK"/*.out "$WORK"/*.err; do
        [ -s "$f" ] && { echo "--- $f"; tail -n 20 "$f"; } >&2
    done
    exit 1
}

# No sound card here: OpenAL Soft writes nothing, or a wave file when a test asks for one.
silent_audio "$WORK"

# start_display VAR: starts a virtual X display and stores its name (":N") in VAR.
start_display() { start_xvfb "$1" || fail "Xvfb did not start"; }

# work_dir VAR: a fresh working directory holding a copy of the game's resources.
work_dir() {
    local _dir
    _dir=$(mktemp -d "$WORK/run.XXXX")
    cp -r "$RESOURCES" "$_dir/ressources"
    printf -v "$1" '%s' "$_dir"
}

# start_game NAME DISPLAY DIR: runs the game in DIR; its pid goes to GAME_PID_<NAME>, its
# output to $WORK/NAME.out and NAME.err.
start_game() {
    local name=$1 display=$2 dir=$3
    (cd "$dir" && DISPLAY=$display exec "$GAME" >"$WORK/$name.out" 2>"$WORK/$name.err") &
    PIDS+=($!)
    printf -v "GAME_PID_$name" '%s' "$!"
}

# find_window VAR DISPLAY: waits for the game's window and stores its id in VAR.
find_window() {
    local _id
    _id=$(DISPLAY=$2 timeout 20 xdotool search --sync --name '^Ostrelvale$' | head -n 1) ||
        fail "no window titled Ostrelvale on $2"
    DISPLAY=$2 xdotool windowfocus "$_id"
    sleep 0.5
    printf -v "$1" '%s' "$_id"
}

# hold DISPLAY KEY SECONDS: presses a key, keeps it down, releases it.
hold() {
    DISPLAY=$1 xdotool keydown "$2"
    sleep "$3"
    DISPLAY=$1 xdotool keyup "$2"
    sleep 0.2
}

tap() {
    DISPLAY=$1 xdotool keydown "$2"
    sleep 0.15
    DISPLAY=$1 xdotool keyup "$2"
    sleep 0.2
}

# screenshot DISPLAY WINDOW FILE
screenshot() { DISPLAY=$1 import -window "$2" "$3"; }

# close_window DISPLAY WINDOW PID: asks the window to close; fails unless the game then ends
# with status 0 within a few seconds.
close_window() {
    DISPLAY=$1 "$SEND_CLOSE" "$2"
    wait_exit "$3"
}

wait_exit() {
    local pid=$1 status=0
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the game did not end"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

# differing_pixels A B: how many pixels of two pictures differ.
differing_pixels() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true; }
