#!/usr/bin/env bash
# Starting a game from the command line: --serve and --join connect two copies with no key
# pressed; --pair opens both windows side by side from one command, each hero walking with its
# own keys, and closing one window leaves the other copy running alone.
. "$(dirname "$0")/lib.sh"

display_and_dir 1600x900

# connected PID: that copy has a TCP connection established.
connected() { ss -Htnp state established | grep -q "pid=$1,"; }
windows() { DISPLAY=$display xdotool search --name '^Ostrelvale$' 2>/dev/null || true; }

# --serve and --join: no key at all until they are connected.
start_game a "$display" "$dir" --serve --keys arrows
find_window window_a "$display"
start_game b "$display" "$dir" --join --keys ijkl
wait_for 20 "the copies to connect" connected "$GAME_PID_a"
walk_and_stand "$display" i a 14 54 "b's hero"
for id in $(windows); do [ "$id" = "$window_a" ] || window_b=$id; done
close_window "$display" "$window_b" "$GAME_PID_b"
close_window "$display" "$window_a" "$GAME_PID_a"

# --pair: one command, two windows, the second copy's output in the first's.
start_game p "$display" "$dir" --pair
two_windows() { [ "$(windows | wc -l)" -eq 2 ]; }
wait_for 20 "two windows" two_windows
wait_for 20 "the pair to connect" connected "$GAME_PID_p"
# Side by side: the first copy's window on the left half of the screen, the second's on the
# right.
left_of() { DISPLAY=$display xdotool getwindowgeometry --shell "$1" | sed -n 's/^X=//p'; }
for id in $(windows); do
    x=$(left_of "$id")
    if [ "$x" -lt 800 ]; then first=$id; else second=$id; fi
done
[ -n "${first:-}" ] && [ -n "${second:-}" ] || fail "the windows are not side by side"
second_pid=$(pgrep -P "$GAME_PID_p") || fail "no second copy"

# The second window's walk is seen by the first copy: its window shows the companion gone right
# of its own hero, the second window its own hero right of the companion.
sees_walk "$display" l p "11 51 "
wait_for 10 "the second hero right of the first in the first window" \
    right_of "$display" "$first" "$COMPANION_DRESS" "$HERO_TUNIC"
right_of "$display" "$second" "$HERO_TUNIC" "$COMPANION_DRESS" ||
    fail "the second window does not show its own hero right of the companion"

# Each hero walks with its own keys: the first copy prints the second hero's states, the
# second copy the first hero's, both into the one output.
walk_and_stand "$display" i p 14 54 "the second hero"
walk_and_stand "$display" Right p 11 51 "the first hero"

# Closing the second window ends the second copy only; the first sees its partner leave.
DISPLAY=$display "$SEND_CLOSE" "$second"
wait_for 10 "the second copy to end" gone "$second_pid"
wait_for 10 "the first copy's empty line for a partner gone" last_line p ""
kill -0 "$GAME_PID_p" || fail "the first copy ended with the second"
[ "$(windows)" = "$first" ] || fail "windows left: $(windows)"
close_window "$display" "$first" "$GAME_PID_p"
echo PASS
