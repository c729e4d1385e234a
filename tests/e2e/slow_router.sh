#!/usr/bin/env bash
# A copy at home waits with --serve --internet behind a bad router (fake_router): one that
# answers UPnP's discovery and then sends its description a byte a second and never ends, and
# NAT-PMP not at all (slow), or one that answers everything with noise (garbage). Within three
# seconds the copy says no router answered, and goes on waiting on the home network, where a
# copy in the router's namespace joins it. It gives up the endless description within its time
# bound; its frames are never held by the question: with the two copies connected, its hero
# walks as far in two seconds as the other copy's walked alone; and its window, closed, goes
# at once.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/router_lib.sh"

router_test display_l
# walked VAR DISPLAY WINDOW: how far, in pixels, the hero in the row walks right in two seconds
# of Right held, into VAR; where it then stands goes to hero_x.
walked() {
    local _from
    steady_centre _from "$2" "$3"
    hold "$2" Right 2
    steady_centre hero_x "$2" "$3"
    printf -v "$1" '%s' $((hero_x - _from))
}

# not_asked: the copy at home no longer waits for the slow router's description.
not_asked() {
    ! ip netns exec "$ns_router" ss -Htn state established "sport = :$ROUTER_HTTP_PORT" | grep -q .
}

# behind MODE: copy h waits at home behind the bad router in MODE and says within three seconds
# that no router answered; copy l, in the router's namespace, then connects to it.
behind() {
    start_fake_router "$1"
    serve_from_home h "$display_h"
    start_game_in "$ns_router" l "$display_l" "$dir" --connect "$home_net.2"
    find_window window_l "$display_l"
    no_forwarding_said h "no router answered"
    grep -q ssdp "$WORK/fake-router.log" || fail "h never looked for the $1 router"
}

# The slow router: l's hero walks alone, then l connects, its hero steps out of the row and h's
# walks.
behind slow
grep -q http "$WORK/fake-router.log" || fail "h never asked for the slow router's description"
wait_for 3 "h to give up the slow router's description" not_asked
wait_start_screen "$display_l" "$window_l" " on l"
walked solo "$display_l" "$window_l"
[ "$solo" -gt 100 ] || fail "alone, l's hero walked only $solo pixels in two seconds"
tap "$display_l" c
wait_for 10 "l connected to h" connected_to "$ns_router" "$home_net.2"
wait_for 10 "l's hero on h" region_covered "$display_h" "$window_h" 80x48+$((hero_x - 40))+216 "$start"
hold "$display_l" Down 0.5
wait_for 10 "l's hero out of the row on h" region_is "$display_h" "$window_h" 80x48+$((hero_x - 40))+216 "$start"
walked together "$display_h" "$window_h"
echo "alone, l's hero walked $solo pixels in two seconds; h's, asking the router, $together"
# Held by the router, it would stand still; four fifths leave room for a busy machine.
[ $((together * 5)) -ge $((solo * 4)) ] ||
    fail "while h asked the router, its hero walked $together of $solo pixels"
within 10 trace_ends l "11 51 " || fail "l saw: $(cat "$WORK/l.out")"
closes_at_once h "$display_h"
close_window "$display_l" "$window_l" "$GAME_PID_l"
kill "$fake_router_pid"  # its ports, for the next
wait "$fake_router_pid" || true

# The garbage router: l joins h, and h's window closes at once.
behind garbage
grep -q natpmp "$WORK/fake-router.log" || fail "h never asked the garbage router over NAT-PMP"
tap "$display_l" c
sees_walk "$display_l" Right h "11 51 "
sees_walk "$display_h" Down l "13 53 "
closes_at_once h "$display_h"
close_window "$display_l" "$window_l" "$GAME_PID_l"
echo PASS
