#!/usr/bin/env bash
# The status line, as a player sees it: after S the window shows a band along its bottom within
# a second, whose seconds count on; once a client connects the band says so for a few seconds
# and goes; once the client leaves it shows again. The band leaves the rest of the picture alone.
. "$(dirname "$0")/lib.sh"

start_two_copies
wait_start_screen "$display_a" "$window_a" " on a"
region_is "$display_a" "$window_a" "$BAND" "$start" || fail "a band before anything happened"
screenshot "$display_a" "$window_a" "$WORK/a-alone.png"

DISPLAY=$display_a xdotool keydown s
pressed=$(now_ms)
sleep 0.15
DISPLAY=$display_a xdotool keyup s
within 1 region_covered "$display_a" "$window_a" "$BAND" "$start" ||
    fail "no band within a second of S"
echo "the band showed $(($(now_ms) - pressed)) ms after S"
region_is "$display_a" "$window_a" "$ABOVE_BAND" "$WORK/a-alone.png" ||
    fail "the wait's picture is not the frame as it stood"
for second in 1 2; do
    band_changes "$display_a" "$window_a" 1.2 || fail "the band stood still for a second ($second)"
done

tap "$display_b" c
wait_for 10 "b's hero drawn on a" \
    region_covered "$display_a" "$window_a" 40x40+300+220 "$WORK/a-alone.png"
# Connected: said for a few seconds, then gone.
region_covered "$display_a" "$window_a" "$BAND" "$start" || fail "a does not say it connected"
wait_for 8 "the band gone on a" region_is "$display_a" "$window_a" "$BAND" "$start"
wait_for 8 "the band gone on b" region_is "$display_b" "$window_b" "$BAND" "$start"

# b leaves: a says so.
close_window "$display_b" "$window_b" "$GAME_PID_b"
wait_for 3 "a saying the partner left" region_covered "$display_a" "$window_a" "$BAND" "$start"
wait_for 8 "the band gone again on a" region_is "$display_a" "$window_a" "$BAND" "$start"
close_window "$display_a" "$window_a" "$GAME_PID_a"
echo PASS
