#!/usr/bin/env bash
# A peer that stops answering (stopped with SIGSTOP, its connection still open) counts as gone
# after the silence limit: the other copy then prints one empty line, as when a peer closes,
# draws no companion, and its hero walks again. Once that peer has been killed, A and S serve
# again, and a fresh copy connects.
. "$(dirname "$0")/lib.sh"

: "${NET_LIMITS:?}"
eval "$("$NET_LIMITS")"  # SILENCE_LIMIT, in seconds

two_computers
connect_copies "$dir" "" "--connect $net.1"

kill -STOP "$GAME_PID_b"
stopped=$(now_ms)
within $((SILENCE_LIMIT + 4)) trace_ends a "11 51  " ||
    fail "no empty line within the limit; a saw: $(cat "$WORK/a.out")"
waited=$(($(now_ms) - stopped))
echo "a gave the stalled peer up after $waited ms"
[ "$waited" -ge $((SILENCE_LIMIT * 1000 - 1000)) ] || fail "a gave up after only $waited ms"
# The companion is gone with it, not left in the map's top-left corner by the empty record.
wait_for 5 "a's top-left corner without a companion" \
    region_is "$display_a" "$window_a" 64x64+0+0 "$start"
screen_changes "$display_a" "$window_a" 1 Right || fail "a's hero does not walk"
trace_ends a "11 51  " || fail "more lines after the empty one: $(cat "$WORK/a.out")"

{ kill -KILL "$GAME_PID_b" && wait "$GAME_PID_b"; } 2>/dev/null || true
tap "$display_a" a
tap "$display_a" s
start_display display_c
start_game_in "$ns_b" c "$display_c" "$dir" --connect "$net.1"
find_window window_c "$display_c"
tap "$display_c" c
hold "$display_c" Down 1
within 10 trace_ends a "13 53 " || fail "a did not see the fresh copy: $(cat "$WORK/a.out")"
sees_walk "$display_a" Left c "12 52 "

close_window "$display_a" "$window_a" "$GAME_PID_a"
close_window "$display_c" "$window_c" "$GAME_PID_c"
echo PASS
