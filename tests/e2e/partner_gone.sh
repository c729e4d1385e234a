#!/usr/bin/env bash
# Once a copy knows its partner has gone (it closed, or stayed silent: stalled_peer.sh), the
# companion is no longer drawn, in its last place or anywhere else; the trace keeps its one
# empty line, and the window shows the hero alone until A.
. "$(dirname "$0")/lib.sh"

start_two_copies
wait_start_screen "$display_a" "$window_a"
screenshot "$display_a" "$window_a" "$WORK/a-alone.png"
tap "$display_a" s
wait_for 10 "a listening on port 4567" listens "$GAME_PID_a" 4567
tap "$display_b" c
sees_walk "$display_b" Right a "11 51 "
close_window "$display_b" "$window_b" "$GAME_PID_b"
wait_for 10 "a's empty line for the partner gone" trace_ends a "11 51  "
wait_for 5 "a's window with its hero alone" \
    region_is "$display_a" "$window_a" "$ABOVE_BAND" "$WORK/a-alone.png"
trace_ends a "11 51  " || fail "more lines after the empty one: $(cat "$WORK/a.out")"
tap "$display_a" a
close_window "$display_a" "$window_a" "$GAME_PID_a"
echo PASS
