#!/usr/bin/env bash
# A copy at home waits with --serve --internet and asks the home router, Debian's miniupnpd,
# to forward port 4567 to it: over UPnP, or with MODE natpmp over NAT-PMP alone. It says once
# that the router opened the port at its outer address, and a copy outside joins it there and
# plays with it through the router. The router forwards the port, for 10 minutes at most, while
# they play, and no longer once the home copy ends the connection with A. Over UPnP, rounds
# with a copy each show it gone as well once A gives up the wait, once the partner leaves, once
# the window is closed, and once the copy is ended by SIGTERM or SIGINT, of which it then dies;
# hostile_home.sh shows the same of SIGHUP and SIGQUIT, and what SIGKILL leaves.
#
# Usage: internet_host.sh [upnp|natpmp]
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/router_lib.sh"
mode=${1:-upnp}

router_test display_o
start_router "$mode"

# joined_from_outside NAME: the copy outside, o, joins the router's outer address; each sees
# the other's hero walk, and the home copy NAME plays with o's own address, through the router.
joined_from_outside() {
    start_game_in "$ns_outside" o "$display_o" "$dir" --join --connect "$OUTER_NET.1"
    find_window window_o "$display_o"
    wait_for 10 "o connected to the router" connected_to "$ns_outside" "$OUTER_NET.1"
    sees_walk "$display_o" Right "$1" "11 51 "
    sees_walk "$display_h" Down o "13 53 "
    ip netns exec "$ns_home" ss -Htn state established "sport = :4567" | grep -q "$OUTER_NET.2:" ||
        fail "$1 plays with no one outside"
}

# Through the router until A.
opened h1
joined_from_outside h1
router_forwards 4567 || fail "the forwarding went while they played"
lease=$(router_lease 4567)
[ -n "$lease" ] && [ "$lease" -gt 0 ] && [ "$lease" -le 600 ] ||
    fail "the router forwards port 4567 for '$lease' s"
echo "the router forwards port 4567 for $lease s"
tap "$display_h" a
wait_for 5 "the forwarding gone after A" forwarding_gone
close_window "$display_o" "$window_o" "$GAME_PID_o"
close_window "$display_h" "$window_h1" "$GAME_PID_h1"
[ "$mode" = upnp ] || { echo PASS; exit 0; }

# A gives up the wait.
opened h2
tap "$display_h" a
wait_for 5 "the forwarding gone after A gave up the wait" forwarding_gone
close_window "$display_h" "$window_h2" "$GAME_PID_h2"

# The partner leaves.
opened h3
joined_from_outside h3
close_window "$display_o" "$window_o" "$GAME_PID_o"
wait_for 5 "the forwarding gone once the partner left" forwarding_gone
close_window "$display_h" "$window_h3" "$GAME_PID_h3"

# The window is closed: the forwarding goes before the copy ends.
opened h4
close_window "$display_h" "$window_h4" "$GAME_PID_h4"
forwarding_gone || fail "the forwarding outlived the closed window"

# A signal ends the copy, which removes the forwarding first and then dies of the signal.
for signal in TERM INT; do ended_by "$signal"; done
echo PASS
