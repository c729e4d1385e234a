#!/usr/bin/env bash
# Two players at one computer: two copies on one display and one keyboard, the first walking
# with the arrows, the second with I, J, K, L. With the first window in front, each player
# walks their own hero; S, C and A go to the window in front. Each copy prints the other's
# hero's state changes, so each trace shows what the other player did.
. "$(dirname "$0")/lib.sh"

display_and_dir
start_game a "$display" "$dir" --keys arrows
find_window window_a "$display"
start_game b "$display" "$dir" --keys ijkl

# other_window: the window that is not a's, into window_b.
other_window() {
    local id
    for id in $(DISPLAY=$display xdotool search --name '^Ostrelvale$'); do
        [ "$id" != "$window_a" ] && window_b=$id && return 0
    done
    return 1
}
wait_for 20 "b's window" other_window

# ends NAME: exactly these lines, joined by spaces.
ends() { [ "$(tr '\n' ' ' <"$WORK/$1.out")" = "$2" ]; }

# a serves, b connects: C is tried again every frame until a listens.
wait_for 10 "a's window in front" focus "$display" "$window_a"
tap "$display" s
wait_for 10 "b's window in front" focus "$display" "$window_b"
tap "$display" c
wait_for 10 "a's window in front again" focus "$display" "$window_a"

# From now on a's window stays in front. Player two holds I: b's hero walks up, and a's trace
# says so. Meanwhile player one walks right and stops.
DISPLAY=$display xdotool keydown i
wait_for 10 "b's hero walking up, in a.out" last_line a 14
DISPLAY=$display xdotool keydown Right
wait_for 10 "a's hero walking right, in b.out" last_line b 11
DISPLAY=$display xdotool keyup Right
wait_for 10 "a's hero standing, in b.out" last_line b 51
DISPLAY=$display xdotool keyup i
wait_for 10 "b's hero standing, in a.out" last_line a 54
ends a "14 54 " || fail "a saw: $(cat "$WORK/a.out")"
ends b "11 51 " || fail "b saw: $(cat "$WORK/b.out")"

# Player one lets go of Right while player two presses and lets go of J, in one go: the
# release is never lost to the other player's keys, in any order.
orders=("keyup Right keydown j keyup j" "keydown j keyup Right keyup j"
        "keydown j keyup j keyup Right" "keydown j keyup Right")
for round in $(seq 12); do
    DISPLAY=$display xdotool keydown Right
    wait_for 10 "a's hero walking right in round $round, in b.out" last_line b 11
    # shellcheck disable=SC2086
    DISPLAY=$display xdotool ${orders[round % ${#orders[@]}]}
    wait_for 5 "a's hero stopping in round $round, in b.out" last_line b 51
    DISPLAY=$display xdotool keyup j
    sleep 0.1  # paces the rounds only: a key held for a frame is never missed
done
# b's hero walked left and stood as J came and went, or never saw so short a press.
tr '\n' ' ' <"$WORK/a.out" | grep -qE '^14 54 (12 52 )*$' || fail "a saw: $(cat "$WORK/a.out")"

# A in the window in front stops a; b then finds its peer gone and prints an empty line.
tap "$display" a
wait_for 10 "b's empty line for a peer gone" last_line b ""
close_window "$display" "$window_a" "$GAME_PID_a"
close_window "$display" "$window_b" "$GAME_PID_b"
echo PASS
