#!/usr/bin/env bash
# Two copies on one machine: S makes one the server, C connects the other, and each reports
# the other hero's state changes.
. "$(dirname "$0")/lib.sh"

start_two_copies

# Each window on its own: the start screen with its hero at the start.
for side in a b; do
    display=display_$side window=window_$side
    wait_start_screen "${!display}" "${!window}" " on $side"
    screenshot "${!display}" "${!window}" "$WORK/$side-alone.png"
done

tap "$display_a" s  # a now waits for a client; it polls nothing until one comes
wait_for 10 "a listening on port 4567" listens "$GAME_PID_a" 4567
tap "$display_b" c
# Connected, each draws the other's hero over its own at the start.
wait_for 10 "b's hero drawn on a" \
    region_covered "$display_a" "$window_a" 40x40+300+220 "$WORK/a-alone.png"
wait_for 10 "a's hero drawn on b" \
    region_covered "$display_b" "$window_b" 40x40+300+220 "$WORK/b-alone.png"

# saw NAME WALK STAND: NAME's output is exactly the other hero's state changes: walking, then
# standing. Records that arrive run together still read as the records they are.
saw() { [ "$(tr '\n' ' ' <"$WORK/$1.out")" = "$2 $3 " ]; }

# a sees b's hero walk right and stand, drawn right of the start; b sees a's hero walk down
# and stand, drawn below the start. The regions reach the walls, or the status line's band, so
# a hero that walks on while the key is still held stays in them.
hold_until "$display_b" Right 20 "b's hero drawn right of the start on a" \
    region_covered "$display_a" "$window_a" 260x48+380+216 "$start"
wait_for 10 "b walking right then standing, in a.out" saw a 11 51
hold_until "$display_a" Down 20 "a's hero drawn below the start on b" \
    region_covered "$display_b" "$window_b" 48x136+296+320 "$start"
wait_for 10 "a walking down then standing, in b.out" saw b 13 53

# A stops: the companion is gone from b's window.
tap "$display_b" a
wait_for 10 "b's window without a's hero" \
    region_is "$display_b" "$window_b" 48x136+296+320 "$start"
tap "$display_a" a
close_two_copies
echo PASS
