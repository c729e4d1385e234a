# Shared steps of the end-to-end tests: each test starts its own X displays and drives the
# real game binary with xdotool; the tests of two computers also make network namespaces
# (below). Expects GAME, RESOURCES, SEND_CLOSE, AUDIO_PROBE and RESOURCE_NAMES.
set -euo pipefail
# Every copy of the game on this machine uses port 4567, whichever checkout it was built from:
# where the system allows it, each test runs in a network of its own that no other copy shares.
if [ -z "${E2E_OWN_NETWORK:-}" ] && command -v ip >/dev/null && unshare -n true 2>/dev/null; then
    E2E_OWN_NETWORK=1 exec unshare -n bash -c 'ip link set lo up && exec bash "$@"' bash "$0" "$@"
fi
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/headless.sh"

: "${GAME:?}" "${RESOURCES:?}" "${SEND_CLOSE:?}" "${AUDIO_PROBE:?}" "${RESOURCE_NAMES:?}"
# RESOURCE_FOLDER, START_SCREEN, HOME_MAP, SONG and FONT: the names the game itself uses.
eval "$("$RESOURCE_NAMES")"
WORK=$(mktemp -d)
PIDS=()
NETNS_NAMES=()

# The copies go first, then the namespaces they ran in, the displays and the work folder.
cleanup() {
    local pid ns
    for pid in "${PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    for ns in "${NETNS_NAMES[@]}"; do
        ip netns del "$ns" 2>/dev/null || true
        rm -rf "/etc/netns/$ns"
    done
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

# start_display VAR [SIZE [ARGUMENT...]]: starts a virtual X display, with a screen of SIZE
# (WIDTHxHEIGHT) and Xvfb's further arguments when given, and stores its name (":N") in VAR.
start_display() { start_xvfb "$1" "${2:-}" "${@:3}" || fail "Xvfb did not start"; }

# work_dir VAR: a fresh working directory holding a copy of the game's resources.
work_dir() {
    local _dir
    _dir=$(mktemp -d "$WORK/run.XXXX")
    cp -r "$RESOURCES" "$_dir/$RESOURCE_FOLDER"
    printf -v "$1" '%s' "$_dir"
}

# game_dir: a working directory for the copies of the game (dir), and the picture of their
# start screen in it (start). The start screen's camera never moves, so its pixels are the
# window's.
game_dir() {
    work_dir dir
    start=$dir/$RESOURCE_FOLDER/$START_SCREEN
}

# display_and_dir [SIZE [ARGUMENT...]]: a display (display), started as start_display does,
# and game_dir, for copies of the game that run one at a time.
# shellcheck disable=SC2120 # screen_fit.sh and start_together.sh give a size
display_and_dir() {
    start_display display "$@"
    game_dir
}

# start_game NAME DISPLAY DIR [ARGUMENT...]: runs the game in DIR with the command-line
# arguments; its pid goes to GAME_PID_<NAME>, its output to $WORK/NAME.out and NAME.err.
start_game() { start_game_in "" "$@"; }

# start_game_in NS NAME DISPLAY DIR [ARGUMENT...]: start_game inside the network namespace NS
# (none when NS is empty).
start_game_in() {
    local ns=$1 name=$2 display=$3 dir=$4 inside=()
    shift 4
    [ -z "$ns" ] || inside=(ip netns exec "$ns")
    (cd "$dir" && DISPLAY=$display exec "${inside[@]}" "$GAME" "$@" \
        >"$WORK/$name.out" 2>"$WORK/$name.err") &
    PIDS+=($!)
    printf -v "GAME_PID_$name" '%s' "$!"
}

# open_copy NAME [ARGUMENT...]: starts the copy NAME with the arguments on display in dir
# (start_game) and waits for its window, whose id goes to window (find_window).
open_copy() {
    start_game "$1" "$display" "$dir" "${@:2}"
    find_window window "$display"
}

# unread_pipe FILE [BYTES]: makes FILE a named pipe that this script holds open and never
# reads, as a pager left unscrolled; with BYTES it holds only that much (a page at least). A
# copy started with an output there (start_game's NAME.out or NAME.err) soon finds it full.
unread_pipe() {
    local _fd
    mkfifo "$1"
    exec {_fd}<>"$1"
    [ -z "${2:-}" ] || perl -e 'open(my $p, "+<", $ARGV[0]) or die "$!\n";
        fcntl($p, 1031, $ARGV[1] + 0) or die "$!\n"' "$1" "$2" || # F_SETPIPE_SZ
        fail "could not make $1 hold $2 bytes"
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

# start_one_copy: one copy of the game, named game, on a display of its own (display) in a
# working directory of its own (dir, with start; game_dir); its window goes to window.
start_one_copy() {
    display_and_dir
    open_copy game
}

# two_displays_and_dir: a display for each of two copies (display_a, display_b) and one working
# directory for both (dir, with start; game_dir).
two_displays_and_dir() {
    start_display display_a
    start_display display_b
    game_dir
}

# start_two_copies: copies a and b of the game, each on a display of its own (display_a,
# display_b) and both in one working directory (dir, with start; two_displays_and_dir); their
# windows go to window_a and window_b.
start_two_copies() {
    two_displays_and_dir
    start_game a "$display_a" "$dir"
    start_game b "$display_b" "$dir"
    find_window window_a "$display_a"
    find_window window_b "$display_b"
}

# close_two_copies: closes a's window, then b's; each copy must then end with status 0
# (close_window).
close_two_copies() {
    close_window "$display_a" "$window_a" "$GAME_PID_a"
    close_window "$display_b" "$window_b" "$GAME_PID_b"
}

# focus DISPLAY WINDOW: asks for the focus, which X grants only once the window is mapped.
focus() {
    DISPLAY=$1 xdotool windowfocus "$2" 2>/dev/null || return 1
    [ "$(DISPLAY=$1 xdotool getwindowfocus)" = "$2" ]
}

# now_ms: the time in milliseconds.
now_ms() { local _us=${EPOCHREALTIME/./}; echo $((_us / 1000)); }

# within SECONDS COMMAND...: runs the command every twentieth of a second until it succeeds;
# returns non-zero when it has not by the deadline (SECONDS may have a fraction).
within() {
    local deadline=$(($(now_ms) + $(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')))
    shift
    until "$@"; do
        [ "$(now_ms)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# wait_for SECONDS DESCRIPTION COMMAND...: within, failing the test naming DESCRIPTION.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    within "$seconds" "$@" || fail "gave up after $seconds s waiting for $what"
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

# last_line NAME TEXT: the last line of NAME's output is TEXT.
last_line() { [ "$(tail -n 1 "$WORK/$1.out")" = "$2" ]; }

# walk_and_stand DISPLAY KEY NAME WALKING STANDING WHO: while KEY is held, NAME's trace ends
# with WHO walking (WALKING); once it is let go, with WHO standing (STANDING).
walk_and_stand() {
    DISPLAY=$1 xdotool keydown "$2"
    wait_for 10 "$6 walking, in $3.out" last_line "$3" "$4"
    DISPLAY=$1 xdotool keyup "$2"
    wait_for 10 "$6 standing, in $3.out" last_line "$3" "$5"
}

# screenshot DISPLAY WINDOW FILE
screenshot() { DISPLAY=$1 import -window "$2" "$3"; }

# close_window DISPLAY WINDOW PID [SECONDS]: asks the window to close; fails unless the game
# then ends with status 0 within SECONDS (10).
close_window() {
    DISPLAY=$1 "$SEND_CLOSE" "$2"
    exits_within "${4:-10}" "$3"
}

# exits_within SECONDS PID: the game ends by itself with status 0 before the deadline.
exits_within() {
    local seconds=$1 pid=$2 status=0
    wait_for "$seconds" "the game to end" gone "$pid"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

gone() { ! kill -0 "$1" 2>/dev/null; }

# trace_ends NAME TEXT: the copy's standard output so far, lines joined by spaces, ends with
# TEXT. Only the end counts: when a copy's first records cross with the other's, two of them
# can arrive as one and read as one odd line, as the record has no framing.
trace_ends() {
    local _trace
    _trace=$(tr '\n' ' ' <"$WORK/$1.out")
    [[ "$_trace" == *"$2" ]]
}

# listens PID PORT: that process has a socket listening on the TCP port.
listens() {
    local sockets
    sockets=$(readlink "/proc/$1"/fd/* 2>/dev/null) || true
    awk -v port="$(printf ':%04X' "$2")" -v sockets="$sockets" '$4 == "0A" &&
        substr($2, length($2) - 4) == port && index(sockets, "socket:[" $10 "]") { found = 1 }
        END { exit !found }' /proc/net/tcp
}

# The loopback port a test's relay listens on, in the namespace of the copy that joins through
# it; the game's own port, 4567, is where it passes every chunk on to.
RELAY_PORT=4600

# start_relay HOST [COMMAND...]: starts delay_relay inside COMMAND (ip netns exec NS, say),
# holding every chunk for 150 ms each way between a joiner on RELAY_PORT and the game's port on
# HOST, and waits until it listens.
start_relay() {
    local host=$1
    shift
    "$@" "$DELAY_RELAY" "$RELAY_PORT" 4567 150 0 "$host" >"$WORK/relay.out" &
    PIDS+=($!)
    wait_for 5 "the relay listening" grep -q ready "$WORK/relay.out"
}

# differing_pixels A B: how many pixels of two pictures differ.
differing_pixels() { compare -metric AE -fuzz 3% "$1" "$2" null: 2>&1 >/dev/null | cut -d' ' -f1 || true; }

# region_differs DISPLAY WINDOW GEOMETRY PICTURE: how many pixels of that part of the window
# differ from the same part of PICTURE, a picture of the whole window.
# One process reads both parts: checks are polled, and a busy machine slows every process.
region_differs() { DISPLAY=$1 differing_pixels "x:$2[$3]" "$4[$3]"; }

# region_is DISPLAY WINDOW GEOMETRY PICTURE: that part of the window shows the picture's.
region_is() { [ "$(region_differs "$@")" -eq 0 ]; }

# wait_start_screen DISPLAY WINDOW [WHICH]: waits for the window to show the start screen,
# its top strip as the picture start has it; the failure names the start screen followed by
# WHICH.
wait_start_screen() {
    wait_for 10 "the start screen${3:-}" region_is "$1" "$2" 640x28+0+0 "$start"
}

# region_covered DISPLAY WINDOW GEOMETRY PICTURE [PIXELS]: more than PIXELS (100) pixels of
# that part differ from the picture: something is drawn over it.
region_covered() { [ "$(region_differs "$1" "$2" "$3" "$4")" -gt "${5:-100}" ]; }

# The start screen's doors to the home map, walked by one copy (display, window) in dir.

# home_view: what the home camera shows first, the home map around (655, 418), made from dir's
# resources into $WORK/home-view.png, whose name goes to home.
home_view() {
    home=$WORK/home-view.png
    convert "$dir/$RESOURCE_FOLDER/$HOME_MAP" -crop 640x480+335+178 +repage "$home"
}

# hero_at GEOMETRY: the start screen is drawn, with the hero in that part of it, away from its
# start.
hero_at() {
    region_is "$display" "$window" 40x40+300+220 "$start" &&
        region_covered "$display" "$window" "$1" "$start"
}

# through_door KEY GEOMETRY PLACE: holds KEY until the hero is at PLACE, that part of the start
# screen, then Down until the hero is through the door below it: the home map shows under the
# top strip (home_view's picture, home).
through_door() {
    hold_until "$display" "$1" 20 "the hero at $3" hero_at "$2"
    hold_until "$display" Down 20 "the home map" region_is "$display" "$window" 640x100+0+28 "$home"
}

# network_door: right to the wall, then down onto the strip: the home map shows, with the
# network console over its top strip.
network_door() {
    through_door Right 40x48+600+216 "the right wall"
    region_covered "$display" "$window" 640x28+0+0 "$home" 500 || fail "network door: no console"
}

# The status line's band along the bottom of a 640 x 480 window, and the picture above it.
BAND=640x24+0+456
ABOVE_BAND=640x456+0+0

# screen_changes DISPLAY WINDOW SECONDS KEY: holding KEY changes what the window shows above
# the status line, which may change on its own.
screen_changes() {
    screenshot "$1" "$2" "$WORK/before.png"
    hold "$1" "$4" "$3"
    screenshot "$1" "$2" "$WORK/after.png"
    [ "$(differing_pixels "$WORK/before.png[$ABOVE_BAND]" "$WORK/after.png[$ABOVE_BAND]")" -gt 100 ]
}

# band_changes DISPLAY WINDOW SECONDS: the status line's band shows something else within
# SECONDS of now.
band_changes() {
    screenshot "$1" "$2" "$WORK/band-now.png"
    within "$3" region_covered "$1" "$2" "$BAND" "$WORK/band-now.png" 5
}

# The row the heroes start in, across the start screen, where a test measures how far one walks.
ROW=640x48+0+216

# centre DISPLAY WINDOW: the middle, left to right, of what differs from the start screen in
# ROW of the window's picture: the one hero there.
centre() {
    DISPLAY=$1 import -window "$2" "$WORK/row.png" 2>/dev/null || return 1
    convert "$WORK/row.png[$ROW]" "$start[$ROW]" -compose difference -composite \
        -threshold 8% -trim -format '%X %w' info: 2>/dev/null |
        awk '{ x = $1 + 0; if ($2 > 1) print int(x + $2 / 2) }'
}

# colour_centre DISPLAY WINDOW COLOUR: the middle, left to right, of the pixels of COLOUR in ROW
# of the window's picture (HERO_TUNIC or COMPANION_DRESS: the one it shows of that figure);
# nothing when none are there.
colour_centre() {
    DISPLAY=$1 import -window "$2" "$WORK/colour.png" 2>/dev/null || return 1
    convert "$WORK/colour.png[$ROW]" +repage -fuzz 4% -fill black +opaque "$3" \
        -fill white -opaque "$3" -trim -format '%X %w' info: 2>/dev/null |
        awk '{ x = $1 + 0; if ($2 > 1) print int(x + $2 / 2) }'
}

# right_of DISPLAY WINDOW RIGHT LEFT: in ROW of the window's picture, the figure of colour RIGHT
# stands more than a hero's width right of the one of colour LEFT.
right_of() {
    local right left
    right=$(colour_centre "$1" "$2" "$3") && left=$(colour_centre "$1" "$2" "$4") &&
        [ -n "$right" ] && [ -n "$left" ] && [ "$right" -gt $((left + 32)) ]
}

# steady VAR WHAT LOOK ARGUMENT...: what the command LOOK prints with the arguments, once two
# looks a fifth of a second apart agree, into VAR: WHAT stands still.
steady() {
    local _var=$1 _what=$2 _before='' _now=''
    shift 2
    same() {
        _now=$("$@")
        [ -n "$_now" ] && [ "$_now" = "$_before" ] && return 0
        _before=$_now
        sleep 0.2
        return 1
    }
    wait_for 10 "$_what" same "$@"
    printf -v "$_var" '%s' "$_now"
}

# steady_centre VAR DISPLAY WINDOW: centre once it stands, into VAR: the hero stands.
steady_centre() { steady "$1" "a hero standing in the row on $2" centre "${@:2}"; }

# steady_colour VAR DISPLAY WINDOW COLOUR: colour_centre once it stands, into VAR: that figure
# stands.
steady_colour() { steady "$1" "the figure of $4 standing in the row on $2" colour_centre "${@:2}"; }

# walk_alone START END DISPLAY WINDOW WHO: WHO's hero, alone in the window, walks right for two
# seconds, at the game's own pace: where it stood goes to START, where it then stands to END,
# more than 100 pixels further.
walk_alone() {
    local _from _to
    steady_colour _from "$3" "$4" "$HERO_TUNIC"
    hold "$3" Right 2
    steady_colour _to "$3" "$4" "$HERO_TUNIC"
    printf -v "$1" '%s' "$_from"
    printf -v "$2" '%s' "$_to"
    [ $((_to - _from)) -gt 100 ] ||
        fail "alone, $5 hero walked only $((_to - _from)) pixels in two seconds"
}

# Two computers: network namespaces joined by a veth pair, on a private /24 made for the test
# and removed when it ends, whatever its outcome. The copies in them reach the virtual
# displays through the X server's socket in /tmp/.X11-unix, which every namespace shares.
# Needs root.

NETNS_SKIP=77  # the tests' SKIP_RETURN_CODE

# netns_require: ends the test as skipped when this machine cannot make network namespaces.
netns_require() {
    local probe="ostrelvale-probe-$$"
    if ! ip netns add "$probe" 2>/dev/null; then
        echo "SKIP: cannot make network namespaces here (needs root and iproute2's ip netns)"
        exit "$NETNS_SKIP"
    fi
    ip netns del "$probe"
}

# make_cable NET A B: two namespaces joined by a veth pair on a /24 of 10.213.0.0/16 picked for
# this test; stores the first three parts of the network ("10.213.N") in NET and the names of
# the namespaces, whose addresses are NET.1 and NET.2, in A and B.
make_cable() {
    local _net="10.213.$(($$ % 250 + 1))" _a="ostrelvale-$$-a" _b="ostrelvale-$$-b"
    NETNS_NAMES+=("$_a" "$_b")
    ip netns add "$_a" && ip netns add "$_b" &&
        ip link add cable netns "$_a" type veth peer name cable netns "$_b" &&
        ip -n "$_a" addr add "$_net.1/24" dev cable &&
        ip -n "$_b" addr add "$_net.2/24" dev cable || fail "could not make the cable"
    local _ns
    for _ns in "$_a" "$_b"; do
        ip -n "$_ns" link set lo up && ip -n "$_ns" link set cable up || fail "no link in $_ns"
    done
    printf -v "$1" '%s' "$_net"
    printf -v "$2" '%s' "$_a"
    printf -v "$3" '%s' "$_b"
}

# make_hub NET A B C: three namespaces on one local network, each joined by a cable of its own to
# a bridge in a fourth; their addresses are NET.1, NET.2 and NET.3 of a /24 of 10.214.0.0/16
# picked for this test. Stores the first three parts of the network in NET and the names of
# the three namespaces in A, B and C.
make_hub() {
    local _net="10.214.$(($$ % 250 + 1))" _hub="ostrelvale-$$-hub" _ns _i _names=()
    NETNS_NAMES+=("$_hub")
    ip netns add "$_hub" && ip -n "$_hub" link add hub type bridge && ip -n "$_hub" link set hub up ||
        fail "could not make the hub"
    for _i in 1 2 3; do
        _ns="$_hub-$_i"
        _names+=("$_ns")
        NETNS_NAMES+=("$_ns")
        ip netns add "$_ns" &&
            ip link add cable netns "$_ns" type veth peer name "port$_i" netns "$_hub" &&
            ip -n "$_hub" link set "port$_i" master hub && ip -n "$_hub" link set "port$_i" up &&
            ip -n "$_ns" addr add "$_net.$_i/24" dev cable && ip -n "$_ns" link set lo up &&
            ip -n "$_ns" link set cable up || fail "could not plug $_ns into the hub"
    done
    printf -v "$1" '%s' "$_net"
    printf -v "$2" '%s' "${_names[0]}"
    printf -v "$3" '%s' "${_names[1]}"
    printf -v "$4" '%s' "${_names[2]}"
}

# connected_to NS ADDRESS: inside NS, a TCP connection to ADDRESS on port 4567 is established.
connected_to() { ip netns exec "$1" ss -Htn state established "dst $2:4567" | grep -q .; }

# listening_in NS: inside NS, something listens on TCP port 4567.
listening_in() { ip netns exec "$1" ss -Htln "sport = :4567" | grep -q .; }

# name_host NS NAME ADDRESS: inside NS, NAME resolves to ADDRESS (ip netns exec reads the
# namespace's own hosts file from /etc/netns/NS/).
name_host() {
    mkdir -p "/etc/netns/$1"
    printf '127.0.0.1 localhost\n%s %s\n' "$3" "$2" >"/etc/netns/$1/hosts"
}

# two_computers: two computers joined by a cable (make_cable net ns_a ns_b), each with a display
# of its own (display_a, display_b), and one working directory (dir, with start;
# two_displays_and_dir); skipped where namespaces cannot be made.
two_computers() {
    netns_require
    make_cable net ns_a ns_b
    two_displays_and_dir
}

# sees_walk DISPLAY KEY NAME STATES: holding KEY for a second on DISPLAY, NAME's trace then ends
# with STATES, the hero it sees walking and standing.
sees_walk() {
    hold "$1" "$2" 1
    within 10 trace_ends "$3" "$4" || fail "$3 saw: $(cat "$WORK/$3.out")"
}

# start_copies_apart DIR [A_OPTIONS [B_OPTIONS]]: copy a in ns_a on display_a and copy b in ns_b
# on display_b, each started in DIR with its options (split on blanks); their windows go to
# window_a and window_b.
start_copies_apart() {
    # shellcheck disable=SC2086 # the options are words on purpose
    start_game_in "$ns_a" a "$display_a" "$1" ${2:-}
    # shellcheck disable=SC2086
    start_game_in "$ns_b" b "$display_b" "$1" ${3:-}
    find_window window_a "$display_a"
    find_window window_b "$display_b"
}

# connect_copies DIR A_OPTIONS B_OPTIONS: copy a serves and copy b connects, started as
# start_copies_apart starts them; b's hero then walks right until a's trace shows it walk and
# stand.
connect_copies() {
    start_copies_apart "$@"
    tap "$display_a" s
    tap "$display_b" c
    sees_walk "$display_b" Right a "11 51 "
}
