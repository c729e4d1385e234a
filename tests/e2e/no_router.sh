#!/usr/bin/env bash
# A copy at home waits with --serve --internet where nothing forwards port 4567 to it: no router
# answers (the router's namespace runs nothing), Debian's miniupnpd answers and refuses every
# forwarding, or the router's own outer address is private (fake_router's private mode, since
# miniupnpd hides such an address). Within three seconds it says so, and which address to forward the port to by
# hand; it goes on waiting on the home network, where a copy in the router's namespace joins
# its address and plays with it; and the router forwards nothing.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/router_lib.sh"

router_test display_l

# unforwarded NAME REASON: copy NAME at home says REASON within three seconds, and copy l joins
# it from the router's namespace at its address at home.
unforwarded() {
    serve_from_home "$1" "$display_h"
    no_forwarding_said "$1" "$2"
    ! grep -qF "opened on your router" "$WORK/$1.err" || fail "$1 said: $(cat "$WORK/$1.err")"
    start_game_in "$ns_router" l "$display_l" "$dir" --join --connect "$home_net.2"
    find_window window_l "$display_l"
    wait_for 10 "l connected to $1 at home" connected_to "$ns_router" "$home_net.2"
    sees_walk "$display_l" Right "$1" "11 51 "
    sees_walk "$display_h" Down l "13 53 "
}

unforwarded alone "no router answered"
close_window "$display_l" "$window_l" "$GAME_PID_l"
close_window "$display_h" "$window_alone" "$GAME_PID_alone"

start_router refusing
unforwarded refused "the router refused"
forwarding_gone || fail "the refusing router forwards port 4567"
grep -q "permission rule .* matched : port mapping rejected" "$WORK/router.err" ||
    fail "the router was never asked: $(tail -n 20 "$WORK/router.err")"
close_window "$display_l" "$window_l" "$GAME_PID_l"
close_window "$display_h" "$window_refused" "$GAME_PID_refused"
kill "$router_pid"  # its ports, for the bad router
wait "$router_pid" || true

start_fake_router private
unforwarded behind "the router's outer address 100.64.7.1 is private"
close_window "$display_l" "$window_l" "$GAME_PID_l"
close_window "$display_h" "$window_behind" "$GAME_PID_behind"
echo PASS
