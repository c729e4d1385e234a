#!/usr/bin/env bash
# Two computers far apart: every chunk between them is held for 150 ms each way by a relay in
# a's namespace (delay_relay). The two copies, each started for internet play (--internet),
# agree to play at their own pace, so each hero walks at full pace: in two seconds of a key
# held it walks as far as it walked alone before they connected, in the same run. In lockstep it would walk a tenth of that, so four fifths
# leave room for a busy machine's slower frames and later keys. The other window then shows it
# standing where it stopped.
. "$(dirname "$0")/lib.sh"

two_computers
start_copies_apart "$dir" "--internet --connect 127.0.0.1 --port $RELAY_PORT" "--internet"
wait_start_screen "$display_a" "$window_a" " on a"

# Alone: a's hero walks right for two seconds.
steady_centre start_x "$display_a" "$window_a"
hold "$display_a" Right 2
steady_centre solo_x "$display_a" "$window_a"
solo=$((solo_x - start_x))
[ "$solo" -gt 100 ] || fail "alone, a's hero walked only $solo pixels in two seconds"

# Far apart: b serves, a joins through the relay. Once b shows a's hero where it stands, b's
# own hero steps down out of the row.
start_relay "$net.2" ip netns exec "$ns_a"
tap "$display_b" s
tap "$display_a" c
wait_for 15 "a's hero on b" region_covered "$display_b" "$window_b" 80x48+$((solo_x - 40))+216 "$start"
hold "$display_b" Down 0.5
wait_for 10 "b's hero out of the row on a" region_is "$display_a" "$window_a" 60x48+290+216 "$start"

# Together: a's hero walks left for two seconds, as far as it walked alone.
steady_centre before_x "$display_a" "$window_a"
hold "$display_a" Left 2
steady_centre after_x "$display_a" "$window_a"
walked=$((before_x - after_x))
echo "alone: $solo pixels in two seconds; far apart: $walked"
[ $((walked * 5)) -ge $((solo * 4)) ] || fail "far apart, a's hero walked $walked of $solo pixels"
within 10 trace_ends b "12 52 " || fail "b saw: $(cat "$WORK/b.out")"

# b shows a's hero, its companion, standing where a shows it.
steady_centre seen_x "$display_b" "$window_b"
echo "a's hero stands at $after_x on a, at $seen_x on b"
[ "$seen_x" -ge $((after_x - 8)) ] && [ "$seen_x" -le $((after_x + 8)) ] ||
    fail "b shows a's hero at $seen_x, a at $after_x"
close_two_copies
echo PASS
