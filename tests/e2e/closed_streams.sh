#!/usr/bin/env bash
# Started with standard input, output or error closed (as `ostrelvale <&-`, `>&-`, `2>&-`), the
# game still draws its start screen, walks, and ends with status 0 when its window is closed:
# a descriptor of the window's own connection or of a socket never takes the place of one
# that was closed. Two copies whose client has its standard output closed: the server's trace
# holds the client hero's moves and nothing of the client's own trace.
. "$(dirname "$0")/lib.sh"

# start_closed NAME DESCRIPTOR DISPLAY [ARGUMENT...]: start_game in dir, with the descriptor
# closed instead of opened (its output, if any, goes nowhere).
start_closed() {
    local name=$1 descriptor=$2 display=$3
    shift 3
    (
        cd "$dir"
        exec >"$WORK/$name.out" 2>"$WORK/$name.err"
        case $descriptor in
            0) exec <&- ;;
            1) exec >&- ;;
            2) exec 2>&- ;;
        esac
        DISPLAY=$display exec "$GAME" "$@"
    ) &
    PIDS+=($!)
    printf -v "GAME_PID_$name" '%s' "$!"
}

# One copy for each descriptor closed.
for descriptor in 0 1 2; do
    display_and_dir
    start_closed "closed$descriptor" "$descriptor" "$display"
    find_window window "$display"
    wait_start_screen "$display" "$window" " with descriptor $descriptor closed"
    hold_until "$display" Right 20 "the hero walking with descriptor $descriptor closed" \
        hero_at 260x48+340+216
    pid=GAME_PID_closed$descriptor
    close_window "$display" "$window" "${!pid}"
    stop_xvfb
done

# The client's standard output closed: a's trace holds what b's hero did, and only that.
two_displays_and_dir
start_game a "$display_a" "$dir"
start_closed b 1 "$display_b"
find_window window_a "$display_a"
find_window window_b "$display_b"
tap "$display_a" s
wait_for 10 "a listening on port 4567" listens "$GAME_PID_a" 4567
tap "$display_b" c
# b's hero walks right, a's down (which b would trace), b's left.
hold_until "$display_b" Right 20 "b's hero walking right, in a.out" last_line a 11
hold "$display_a" Down 1
hold_until "$display_b" Left 20 "b's hero walking left, in a.out" last_line a 12
saw() { [ "$(tr '\n' ' ' <"$WORK/a.out")" = "11 51 12 52 " ]; }
wait_for 10 "b's walks and nothing else in a.out" saw
close_two_copies
echo PASS
