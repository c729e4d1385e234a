#!/usr/bin/env bash
# Holding the Right arrow walks the hero away from its start on the start screen.
. "$(dirname "$0")/lib.sh"

start_one_copy
wait_start_screen "$display" "$window"
region_covered "$display" "$window" 40x40+300+220 "$start" || fail "no hero at its starting place"

# The hero walks right until the wall, so once off its start it stays off while Right is held.
hold_until "$display" Right 20 "the hero off its starting place" \
    region_is "$display" "$window" 40x40+300+220 "$start"
region_covered "$display" "$window" 300x40+340+220 "$start" || fail "the hero did not walk right"

close_window "$display" "$window" "$GAME_PID_game"
echo PASS
