#!/usr/bin/env bash
# The Windows game, from its zip under Wine, is the game: its window opens at 640 x 480 and shows
# the same pixels as the Linux build's for the same frame, the start screen with the hero at its
# start; the hero walks with the arrow keys; a close request ends it with status 0, with nothing
# said on either stream.
. "$(dirname "$0")/lib.sh"

two_displays_and_dir
start_linux_game_in "" linux "$display_a" "$dir"
find_window linux_window "$display_a"
wait_start_screen "$display_a" "$linux_window" " (Linux)"
start_game windows "$display_b" "$dir"
find_window window "$display_b"
wait_start_screen "$display_b" "$window" " (Windows)"

geometry=$(DISPLAY=$display_b xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = 640x480 ] || fail "the Windows window is $geometry"
# The same frame: nothing has moved in either window since it opened.
screenshot "$display_a" "$linux_window" "$WORK/linux.png"
same_as_linux() {
    screenshot "$display_b" "$window" "$WORK/windows.png"
    [ "$(compare -metric AE "$WORK/linux.png" "$WORK/windows.png" null: 2>&1)" = 0 ]
}
wait_for 10 "the Linux build's pixels in the Windows window" same_as_linux

region_covered "$display_b" "$window" 40x40+300+220 "$start" || fail "no hero at its starting place"
hold_until "$display_b" Right 20 "the hero off its starting place" \
    region_is "$display_b" "$window" 40x40+300+220 "$start"
region_covered "$display_b" "$window" 300x40+340+220 "$start" || fail "the hero did not walk right"

close_window "$display_b" "$window" "$GAME_PID_windows"
for stream in out err; do
    [ ! -s "$WORK/windows.$stream" ] || fail "the Windows game wrote: $(cat "$WORK/windows.$stream")"
done
close_window "$display_a" "$linux_window" "$GAME_PID_linux"
echo PASS
