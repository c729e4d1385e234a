# Two computers for the end-to-end tests: network namespaces joined by a veth pair, on a private
# /24 made for the test and removed when it ends, whatever its outcome. The copies in them reach
# the virtual displays through the X server's socket in /tmp/.X11-unix, which every namespace
# shares. Needs root; sourced after lib.sh.

NETNS_NAMES=()
NETNS_PIDS=()
NETNS_SKIP=77  # the tests' SKIP_RETURN_CODE

netns_cleanup() {
    local pid ns
    for pid in "${NETNS_PIDS[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "${NETNS_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
    for ns in "${NETNS_NAMES[@]}"; do
        ip netns del "$ns" 2>/dev/null || true
        rm -rf "/etc/netns/$ns"
    done
}
# The copies go first, then the namespaces, then whatever lib.sh cleans up.
netns_prior_trap=$(trap -p EXIT)
netns_prior_trap=${netns_prior_trap#trap -- \'}
netns_prior_trap=${netns_prior_trap%\' EXIT}
trap "netns_cleanup; $netns_prior_trap" EXIT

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

# name_host NS NAME ADDRESS: inside NS, NAME resolves to ADDRESS (ip netns exec reads the
# namespace's own hosts file from /etc/netns/NS/).
name_host() {
    mkdir -p "/etc/netns/$1"
    printf '127.0.0.1 localhost\n%s %s\n' "$3" "$2" >"/etc/netns/$1/hosts"
}

# start_game_in NS NAME DISPLAY DIR [ARGUMENT...]: start_game, inside the namespace NS and with
# the game's command-line arguments.
start_game_in() {
    local ns=$1 name=$2 display=$3 dir=$4
    shift 4
    (cd "$dir" && DISPLAY=$display exec ip netns exec "$ns" "$GAME" "$@" \
        >"$WORK/$name.out" 2>"$WORK/$name.err") &
    NETNS_PIDS+=($!)
    printf -v "GAME_PID_$name" '%s' "$!"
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

gone() { ! kill -0 "$1" 2>/dev/null; }

# trace_ends NAME TEXT: the copy's standard output so far, lines joined by spaces, ends with
# TEXT. Only the end counts: when a copy's first records cross with the other's, two of them
# can arrive as one and read as one odd line, as the record has no framing.
trace_ends() {
    local _trace
    _trace=$(tr '\n' ' ' <"$WORK/$1.out")
    [[ "$_trace" == *"$2" ]]
}

# exits_within SECONDS PID: the game ends by itself with status 0 before the deadline.
exits_within() {
    local seconds=$1 pid=$2 status=0
    within "$seconds" gone "$pid" ||
        fail "the game did not end within $seconds s"
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "the game ended with status $status"
}

# screen_changes DISPLAY WINDOW SECONDS KEY: holding KEY changes what the window shows.
screen_changes() {
    screenshot "$1" "$2" "$WORK/before.png"
    hold "$1" "$4" "$3"
    screenshot "$1" "$2" "$WORK/after.png"
    [ "$(differing_pixels "$WORK/before.png" "$WORK/after.png")" -gt 100 ]
}

# closes_within SECONDS DISPLAY WINDOW PID: a close request ends the game, with status 0,
# before the deadline.
closes_within() {
    DISPLAY=$2 "$SEND_CLOSE" "$3"
    exits_within "$1" "$4"
}

# connect_copies DIR A_OPTIONS B_OPTIONS: copy a in ns_a on display_a serves and copy b in
# ns_b on display_b connects, each started with its options (split on blanks); b's hero then
# walks right until a's trace shows it walk and stand.
connect_copies() {
    local dir=$1
    # shellcheck disable=SC2086 # the options are words on purpose
    start_game_in "$ns_a" a "$display_a" "$dir" $2
    # shellcheck disable=SC2086
    start_game_in "$ns_b" b "$display_b" "$dir" $3
    find_window window_a "$display_a"
    find_window window_b "$display_b"
    tap "$display_a" s
    tap "$display_b" c
    hold "$display_b" Right 1
    within 10 trace_ends a "11 51 " || fail "a saw: $(cat "$WORK/a.out")"
}
