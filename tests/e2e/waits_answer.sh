#!/usr/bin/env bash
# While a copy waits on the network, its window still answers: its picture changes at least
# once a second (the status line counts the seconds), a close request ends the game at once
# with status 0, and A ends the wait within a second so that the frames run again. Three waits:
# the server's for a client, a connect to an address on the cable that nobody has, and an
# exchange with a peer that has stopped (SIGSTOP).
. "$(dirname "$0")/lib.sh"

two_computers

# waiting NAME NS DISPLAY KEY [ARGUMENT...]: starts a copy, presses KEY, which starts a wait
# that lasts, and stores the copy's window in window and its pid in pid.
waiting() {
    local name=$1 ns=$2 display=$3 key=$4
    shift 4
    start_game_in "$ns" "$name" "$display" "$dir" "$@"
    find_window window "$display"
    local pid_of=GAME_PID_$name
    pid=${!pid_of}
    tap "$display" "$key"
    sleep 0.5
}

for wait in server connect; do
    if [ "$wait" = server ]; then
        set -- "$ns_a" "$display_a" s
    else
        set -- "$ns_b" "$display_b" c --connect "$net.99"
    fi
    waiting "close_$wait" "$@"
    for second in 1 2; do
        band_changes "$2" "$window" 1 || fail "the $wait's wait left the picture still ($second)"
    done
    close_window "$2" "$window" "$pid" 2

    waiting "stop_$wait" "$@"
    region_covered "$2" "$window" "$BAND" "$start" || fail "no status line during the $wait's wait"
    DISPLAY=$2 xdotool keydown a
    within 1 region_is "$2" "$window" "$BAND" "$start" ||
        fail "A did not end the $wait's wait within a second"
    DISPLAY=$2 xdotool keyup a
    sleep 0.2
    screen_changes "$2" "$window" 1 Right || fail "A did not end the $wait's wait"
    close_window "$2" "$window" "$pid" 2
done

# An exchange with a stopped peer: the close comes long before the silence limit. The copies
# are plain, in lockstep, so that a's frames wait for the peer's records.
connect_copies "$dir" "" "--connect $net.1"
kill -STOP "$GAME_PID_b"
cp "$WORK/a.out" "$WORK/a-before-close.out"
sleep 1
band_changes "$display_a" "$window_a" 1 || fail "the exchange's wait left the picture still"
close_window "$display_a" "$window_a" "$GAME_PID_a" 2
cmp -s "$WORK/a.out" "$WORK/a-before-close.out" || fail "the close printed: $(cat "$WORK/a.out")"
echo PASS
