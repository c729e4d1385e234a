#!/usr/bin/env bash
# Two copies on one machine: S makes one the server, C connects the other, and each reports
# the other hero's state changes.
. "$(dirname "$0")/lib.sh"

start_display display_a
start_display display_b
work_dir dir
start_game a "$display_a" "$dir"
start_game b "$display_b" "$dir"
find_window window_a "$display_a"
find_window window_b "$display_b"

tap "$display_a" s  # a now waits for a client; it polls nothing until one comes
tap "$display_b" c
sleep 1
hold "$display_b" Right 1
hold "$display_a" Down 1
sleep 1

# a sees b's hero walk right and stand; b sees a's hero walk down and stand.
[ "$(tr '\n' ' ' <"$WORK/a.out")" = "11 51 " ] || fail "a saw: $(cat "$WORK/a.out")"
[ "$(tr '\n' ' ' <"$WORK/b.out")" = "13 53 " ] || fail "b saw: $(cat "$WORK/b.out")"

tap "$display_b" a
tap "$display_a" a
close_window "$display_a" "$window_a" "$GAME_PID_a"
close_window "$display_b" "$window_b" "$GAME_PID_b"
echo PASS
