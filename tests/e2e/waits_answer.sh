#!/usr/bin/env bash
# While a copy waits on the network, its window still answers: a close request ends the game
# at once with status 0, and A ends the wait so that the frames run again. Three waits: the
# server's for a client, a connect to an address on the cable that nobody has, and an exchange
# with a peer that has stopped (SIGSTOP).
. "$(dirname "$0")/lib.sh"

netns_require
make_cable net ns_a ns_b
start_display display_a
start_display display_b
work_dir dir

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
    close_window "$2" "$window" "$pid" 2

    waiting "stop_$wait" "$@"
    tap "$2" a
    screen_changes "$2" "$window" 1 Right || fail "A did not end the $wait's wait"
    close_window "$2" "$window" "$pid" 2
done

# An exchange with a stopped peer: the close comes long before the silence limit.
connect_copies "$dir" "" "--connect $net.1"
kill -STOP "$GAME_PID_b"
cp "$WORK/a.out" "$WORK/a-before-close.out"
sleep 1
close_window "$display_a" "$window_a" "$GAME_PID_a" 2
cmp -s "$WORK/a.out" "$WORK/a-before-close.out" || fail "the close printed: $(cat "$WORK/a.out")"
echo PASS
