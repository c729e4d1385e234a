#!/usr/bin/env bash
# The start screen's doors: the left strip leads to the home map alone, the right strip to the
# home map with the network console.
. "$(dirname "$0")/lib.sh"

display_and_dir
home_view

# Solo door: left along row 15 to the edge, then down onto the strip. The hero arrives walking
# down, straight below the leave cells, and the camera stays where the home map starts it.
open_copy solo
through_door Left 40x48+0+216 "the left edge"
region_is "$display" "$window" 640x28+0+0 "$home" || fail "solo door: not the home map alone"
hold_until "$display" Up 20 "a Leaving line in solo.out" grep -q '^Leaving$' "$WORK/solo.out"
close_window "$display" "$window" "$GAME_PID_solo"

# Network door: right to the wall, then down onto the strip.
open_copy network
network_door
# With no server around, C leaves the game stopped and responsive: the console goes on to show
# the client line.
screenshot "$display" "$window" "$WORK/help.png"
tap "$display" c
wait_for 10 "the client line on the console" \
    region_covered "$display" "$window" 640x28+0+0 "$WORK/help.png"
close_window "$display" "$window" "$GAME_PID_network"
[ ! -s "$WORK/network.out" ] || fail "unexpected output: $(cat "$WORK/network.out")"
echo PASS
