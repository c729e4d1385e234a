#!/usr/bin/env bash
# The game opens its 640 x 480 window titled "Ostrelvale" with an icon, and a close request
# ends it with status 0.
. "$(dirname "$0")/lib.sh"

start_one_copy

geometry=$(DISPLAY=$display xwininfo -id "$window" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[ "$geometry" = 640x480 ] || fail "window is $geometry"
# The icon is set just after the window appears.
has_icon() { DISPLAY=$display xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (32 x 32)'; }
wait_for 10 "a 32 x 32 icon" has_icon

close_window "$display" "$window" "$GAME_PID_game"
[ ! -s "$WORK/game.out" ] || fail "unexpected output: $(cat "$WORK/game.out")"
echo PASS
