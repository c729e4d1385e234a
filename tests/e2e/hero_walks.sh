#!/usr/bin/env bash
# Holding the Right arrow walks the hero away from its start on the start screen.
. "$(dirname "$0")/lib.sh"

start_display display
work_dir dir
start_game game "$display" "$dir"
find_window window "$display"

# The camera of the start screen never moves, so screen pixels are map pixels.
convert "$dir/ressources/start_screen.png" -crop 40x40+300+220 +repage "$WORK/start.png"
screenshot "$display" "$window" "$WORK/before.png"
convert "$WORK/before.png" -crop 40x40+300+220 +repage "$WORK/before-start.png"
hold "$display" Right 1
screenshot "$display" "$window" "$WORK/after.png"
convert "$WORK/after.png" -crop 40x40+300+220 +repage "$WORK/after-start.png"

[ "$(differing_pixels "$WORK/before-start.png" "$WORK/start.png")" -gt 100 ] ||
    fail "no hero at its starting place"
[ "$(differing_pixels "$WORK/after-start.png" "$WORK/start.png")" -eq 0 ] ||
    fail "the hero is still at its starting place"
[ "$(differing_pixels "$WORK/before.png" "$WORK/after.png")" -gt 100 ] || fail "nothing moved"

close_window "$display" "$window" "$GAME_PID_game"
echo PASS
