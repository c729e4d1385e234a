#!/usr/bin/env bash
# The start screen's doors: the left strip leads to the home map alone, the right strip to the
# home map with the network console.
. "$(dirname "$0")/lib.sh"

start_display display
work_dir dir
# What the home camera shows first at the top of the window: the map around (655, 418).
convert "$dir/ressources/home.png" -crop 640x28+335+178 +repage "$WORK/home-top.png"

# top_strip_differs NAME WINDOW: pixels of the window's top strip that are not the home map.
top_strip_differs() {
    screenshot "$display" "$2" "$WORK/$1.png"
    convert "$WORK/$1.png" -crop 640x28+0+0 +repage "$WORK/$1-top.png"
    differing_pixels "$WORK/$1-top.png" "$WORK/home-top.png"
}

# Solo door: left along row 15 to the edge, then down onto the strip. The hero arrives walking
# down, straight below the leave cells, and the camera stays where the home map starts it.
start_game solo "$display" "$dir"
find_window window "$display"
hold "$display" Left 4.5
hold "$display" Down 3
[ "$(top_strip_differs solo "$window")" -eq 0 ] || fail "solo door: not the home map alone"
hold "$display" Up 3
grep -q '^Leaving$' "$WORK/solo.out" || fail "solo door: never stood on the home map's exit"
close_window "$display" "$window" "$GAME_PID_solo"

# Network door: right to the wall, then down onto the strip.
start_game network "$display" "$dir"
find_window window "$display"
hold "$display" Right 4
hold "$display" Down 3
[ "$(top_strip_differs network "$window")" -gt 500 ] || fail "network door: no console"
# With no server around, C leaves the game stopped and responsive.
tap "$display" c
sleep 1
close_window "$display" "$window" "$GAME_PID_network"
[ ! -s "$WORK/network.out" ] || fail "unexpected output: $(cat "$WORK/network.out")"
echo PASS
