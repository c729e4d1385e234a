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

tap "$display_a" s  # a now waits for a client
tap "$display_b" c
sleep 1
hold "$display_b" Right 1
hold "$display_a" Down 1
sleep 1

# a sees b's hero walk right and stand; b sees a's hero walk down and stand. Only the ends
# count: the first records of the two copies can cross and arrive as one, read as one odd line.
[[ "$(tr '\n' ' ' <"$WORK/a.out")" == *"11 51 " ]] || fail "a saw: $(cat "$WORK/a.out")"
[[ "$(tr '\n' ' ' <"$WORK/b.out")" == *"13 53 " ]] || fail "b saw: $(cat "$WORK/b.out")"

# region_differs DISPLAY WINDOW GEOMETRY: pixels of that part of the window that are not the
# start screen's own (its camera never moves, so screen pixels are map pixels).
region_differs() {
    screenshot "$1" "$2" "$WORK/shot.png"
    convert "$WORK/shot.png" -crop "$3" +repage "$WORK/shot-part.png"
    convert "$dir/ressources/start_screen.png" -crop "$3" +repage "$WORK/map-part.png"
    differing_pixels "$WORK/shot-part.png" "$WORK/map-part.png"
}
# Each window draws the other's hero as the companion: b's about 120 pixels right of the
# start, a's about 120 pixels below it.
[ "$(region_differs "$display_a" "$window_a" 120x48+380+216)" -gt 100 ] ||
    fail "a does not draw b's hero"
[ "$(region_differs "$display_b" "$window_b" 48x80+296+320)" -gt 100 ] ||
    fail "b does not draw a's hero"

# A stops: the companion is gone from b's window.
tap "$display_b" a
[ "$(region_differs "$display_b" "$window_b" 48x80+296+320)" -eq 0 ] ||
    fail "b still draws a's hero after stopping"
tap "$display_a" a
close_window "$display_a" "$window_a" "$GAME_PID_a"
close_window "$display_b" "$window_b" "$GAME_PID_b"
echo PASS
