#!/usr/bin/env bash
# C at 127.0.0.1 on an even port of the ephemeral range, where nothing listens: the system may
# give the connect that very port as its own, and the connection then reaches itself. Here the
# range is narrowed to that one port, so that every first try does; the game closes such a
# connection as refused and goes on trying, and joins the server that comes later. The joiner
# names its server, so it asks nobody on the network: a search's UDP socket would take that one
# port too, the one the server answers queries on.
. "$(dirname "$0")/lib.sh"

two_computers
port=40000
# ports FIRST LAST: the range the system picks a connect's own port from, in ns_a only.
ports() { ip netns exec "$ns_a" sysctl -qw net.ipv4.ip_local_port_range="$1 $2"; }
ports "$port" "$port" || fail "cannot narrow the ephemeral range"
start_game_in "$ns_a" a "$display_a" "$dir" --join --connect 127.0.0.1 --port "$port"
find_window window_a "$display_a"
wait_start_screen "$display_a" "$window_a"
# The status line says the first try: made, on the one port there is.
wait_for 10 "a's status line" region_covered "$display_a" "$window_a" "$BAND" "$start" 5

# A server comes, and a connect has ports of its own again, the server's not among them as on a
# machine where the system picks from thousands.
ports $((port + 1)) $((port + 11))
start_game_in "$ns_a" b "$display_b" "$dir" --serve --port "$port"
find_window window_b "$display_b"
sees_walk "$display_a" Right b "11 51 "
sees_walk "$display_b" Down a "13 53 "
! grep -q "cannot" "$WORK/b.err" || fail "the server: $(cat "$WORK/b.err")"
close_two_copies
echo PASS
