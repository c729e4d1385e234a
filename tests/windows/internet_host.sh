#!/usr/bin/env bash
# The Windows game as the host at home: it waits with --serve --internet behind a home router
# running Debian's miniupnpd and asks it by UPnP, its one way, to forward port 4567. It says
# once that the router opened the port at its outer address, and the Linux build outside joins
# it there, through the router: each prints the other's hero walking and standing. The router
# forwards the port, for 10 minutes at most, while they play; once the host's window is closed,
# the forwarding is gone before the copy has ended, and the joiner sees its partner leave.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../e2e/router_lib.sh"

router_test display_o
start_router upnp

opened h
start_linux_game_in "$ns_outside" o "$display_o" "$dir" --join --connect "$OUTER_NET.1"
find_window window_o "$display_o"
wait_for 10 "o connected to the router" connected_to "$ns_outside" "$OUTER_NET.1"
sees_walk "$display_o" Right h "11 51 "
sees_walk "$display_h" Down o "13 53 "
ip netns exec "$ns_home" ss -Htn state established "sport = :4567" | grep -q "$OUTER_NET.2:" ||
    fail "h plays with no one outside"

router_forwards 4567 || fail "the forwarding went while they played: $(router_rules)"
lease=$(router_lease 4567)
[ -n "$lease" ] && [ "$lease" -gt 0 ] && [ "$lease" -le 600 ] ||
    fail "the router forwards port 4567 for '$lease' s"
echo "the router forwards port 4567 for $lease s"

close_window "$display_h" "$window_h" "$GAME_PID_h"
forwarding_gone || fail "the forwarding outlived the closed window: $(router_rules)"
wait_for 15 "o's empty line for the partner gone" trace_ends o "13 53  "
close_window "$display_o" "$window_o" "$GAME_PID_o"
echo PASS
