#!/usr/bin/env bash
# Keys that change together: letting go of an arrow at the moment another key goes down, or
# pressing an arrow at the moment another key comes up, with no pause between the two (the
# same frame takes both). b's hero must stand, and walk, as its arrow is; a, connected to b,
# prints b's hero's state changes, so a's trace shows what b's hero did.
. "$(dirname "$0")/lib.sh"

start_two_copies
tap "$display_a" s
wait_for 10 "a listening on port 4567" listens "$GAME_PID_a" 4567
tap "$display_b" c

# burst KEYSTROKES...: xdotool's keydown and keyup on b's display, with no delay between them.
burst() {
    local args=()
    while [ $# -gt 0 ]; do
        args+=("$1" --delay 0 "$2")
        shift 2
    done
    DISPLAY=$display_b xdotool "${args[@]}"
}

rounds=8
for round in $(seq "$rounds"); do
    burst keydown Right
    wait_for 10 "b's hero walking in round $round, in a.out" trace_ends a "11 "
    burst keyup Right keydown x
    wait_for 5 "b's hero standing once Right is up as x goes down, round $round" trace_ends a "51 "
    burst keyup x
    sleep 0.2  # paces the keys only: x up has a frame of its own before the next burst
    burst keydown x
    sleep 0.2
    burst keydown Right keyup x
    wait_for 5 "b's hero walking once Right is down as x comes up, round $round" trace_ends a "11 "
    burst keyup Right
    wait_for 5 "b's hero standing in round $round, in a.out" trace_ends a "51 "
done
expected=$(for _ in $(seq $((rounds * 2))); do printf '11 51 '; done)
[ "$(tr '\n' ' ' <"$WORK/a.out")" = "$expected" ] || fail "a saw: $(cat "$WORK/a.out")"

tap "$display_b" a
close_two_copies
echo PASS
