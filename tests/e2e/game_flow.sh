#!/usr/bin/env bash
# The start screen's doors: the left strip leads to the home map alone, the right strip to the
# home map with the network console.
. "$(dirname "$0")/lib.sh"

display_and_dir
# What the home camera shows first: the map around (655, 418).
home=$WORK/home-view.png
convert "$dir/$RESOURCE_FOLDER/$HOME_MAP" -crop 640x480+335+178 +repage "$home"

# hero_at GEOMETRY: the start screen is drawn, with the hero in that part of it, away from its
# start.
hero_at() {
    region_is "$display" "$window" 40x40+300+220 "$start" &&
        region_covered "$display" "$window" "$1" "$start"
}

# Solo door: left along row 15 to the edge, then down onto the strip. The hero arrives walking
# down, straight below the leave cells, and the camera stays where the home map starts it.
open_copy solo
hold_until "$display" Left 20 "the hero at the left edge" hero_at 40x48+0+216
hold_until "$display" Down 20 "the home map" region_is "$display" "$window" 640x100+0+28 "$home"
region_is "$display" "$window" 640x28+0+0 "$home" || fail "solo door: not the home map alone"
hold_until "$display" Up 20 "a Leaving line in solo.out" grep -q '^Leaving$' "$WORK/solo.out"
close_window "$display" "$window" "$GAME_PID_solo"

# Network door: right to the wall, then down onto the strip.
open_copy network
hold_until "$display" Right 20 "the hero at the right wall" hero_at 40x48+600+216
hold_until "$display" Down 20 "the home map" region_is "$display" "$window" 640x100+0+28 "$home"
region_covered "$display" "$window" 640x28+0+0 "$home" 500 || fail "network door: no console"
# With no server around, C leaves the game stopped and responsive: the console goes on to show
# the client line.
screenshot "$display" "$window" "$WORK/help.png"
tap "$display" c
wait_for 10 "the client line on the console" \
    region_covered "$display" "$window" 640x28+0+0 "$WORK/help.png"
close_window "$display" "$window" "$GAME_PID_network"
[ ! -s "$WORK/network.out" ] || fail "unexpected output: $(cat "$WORK/network.out")"
echo PASS
