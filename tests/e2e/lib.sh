# Shared steps of the end-to-end tests: each test starts its own X displays and drives the
# real game binary with xdotool. Expects GAME, RESOURCES, SEND_CLOSE, AUDIO_PROBE and
# RESOURCE_NAMES.
set -euo pipefail
# Every copy of the game on this machine uses port 4567, whichever checkout it was built from:
# where the system allows it, each test runs in a network of its own that no other copy shares.
if [ -z "${E2E_OWN_NETWORK:-}" ] && command -v ip >/dev/null && unshare -n true 2>/dev/null; then
    E2E_OWN_NETWORK=1 exec unshare -n bash -c 'ip link set lo up && exec bash "$@"' bash "$0" "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/headless.sh"

: "${GAME:?}" "${RESOURCES:?}" "${SEND_CLOSE:?}" "${AUDIO_PROBE:?}" "${RESOURCE_NAMES:?}"
# RESOURCE_FOLDER, START_SCREEN, HOME_MAP and SONG: the names the game itself uses.
eval "$("$RESOURCE_NAMES")"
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
    cp -r "$RESOURCES" "$_dir/$RESOURCE_FOLDER"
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

# find_window VAR DISPLAY: waits for the game's window, gives it the keyboard focus (xdotool
# types into the focused window) and stores its id in VAR.
find_window() {
    local _id
    _id=$(DISPLAY=$2 timeout 20 xdotool search --sync --name '^Ostrelvale$' | head -n 1) ||
        fail "no window titled Ostrelvale on $2"
    wait_for 10 "the keyboard focus on window $_id" focus "$2" "$_id"
    printf -v "$1" '%s' "$_id"
}

# focus DISPLAY WINDOW: asks for the focus, which X grants only once the window is mapped.
focus() {
    DISPLAY=$1 xdotool windowfocus "$2" 2>/dev/null || return 1
    [ "$(DISPLAY=$1 xdotool getwindowfocus)" = "$2" ]
}

# wait_for SECONDS DESCRIPTION COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails
# naming DESCRIPTION when SECONDS pass first.
wait_for() {
    local seconds=$1 what=$2 deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
    shift 2
    until "$@"; do
        [ "${EPOCHREALTIME/./}" -lt "$deadline" ] ||
            fail "gave up after $seconds s waiting for $what"
        sleep 0.1
    done
}

# hold DISPLAY KEY SECONDS: presses a key, keeps it down, releases it. The pauses only pace the
# keys: each press and release needs a frame of its own at 30 frames a second.
hold() {
    DISPLAY=$1 xdotool keydown "$2"
    sleep "$3"
    DISPLAY=$1 xdotool keyup "$2"
    sleep 0.2
}

# hold_until DISPLAY KEY SECONDS DESCRIPTION COMMAND...: keeps a key down until COMMAND
# succeeds; fails naming DESCRIPTION if it has not within SECONDS.
hold_until() {
    local display=$1 key=$2
    shift 2
    DISPLAY=$display xdotool keydown "$key"
    wait_for "$@"
    DISPLAY=$display xdotool keyup "$key"
    sleep 0.2  # the release gets a frame of its own before any next key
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
    local status=0
    wait_for 10 "the game to end" ended "$1"
    wait "$1" || status=$?
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

ended() { ! kill -0 "$1" 2>/dev/null; }

# listens PID PORT: that process has a socket listening on the TCP port.
listens() {
    local sockets
    sockets=$(readlink "/proc/$1"/fd/* 2>/dev/null) || true
    awk -v port="$(printf ':%04X' "$2")" -v sockets="$sockets" '$4 == "0A" &&
        substr($2, length($2) - 4) == port && index(sockets, "socket:[" $10 "]") { found = 1 }
        END { exit !found }' /proc/net/tcp
}

# differing_pixels A B: how many pixels of two pictures differ.
differing_pixels() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true; }

# region_differs DISPLAY WINDOW GEOMETRY PICTURE: how many pixels of that part of the window
# differ from the same part of PICTURE, a picture of the whole window.
# One process reads both parts: checks are polled, and a busy machine slows every process.
region_differs() { DISPLAY=$1 differing_pixels "x:$2[$3]" "$4[$3]"; }

# region_is DISPLAY WINDOW GEOMETRY PICTURE: that part of the window shows the picture's.
region_is() { [ "$(region_differs "$@")" -eq 0 ]; }

# region_covered DISPLAY WINDOW GEOMETRY PICTURE [PIXELS]: more than PIXELS (100) pixels of
# that part differ from the picture: something is drawn over it.
region_covered() { [ "$(region_differs "$1" "$2" "$3" "$4")" -gt "${5:-100}" ]; }
