#!/usr/bin/env bash
# Two computers without an address: the copy started with --join, with no --connect, finds the
# one started with --serve waiting on the local network and plays with it. With two copies
# waiting, it joins one and the other goes on waiting.
. "$(dirname "$0")/lib.sh"

two_computers
start_copies_apart "$dir" --serve --join
wait_for 10 "b to find a" connected_to "$ns_b" "$net.1"
sees_walk "$display_b" Right a "11 51 "
sees_walk "$display_a" Down b "13 53 "
close_two_copies

# Two waiting servers, x and z, and then a client y, on one network.
make_hub hub ns_x ns_y ns_z
for side in x z y; do
    start_display "display_$side"
    display=display_$side ns=ns_$side
    if [ "$side" = y ]; then role=--join; else role=--serve; fi
    start_game_in "${!ns}" "$side" "${!display}" "$dir" "$role"
    find_window "window_$side" "${!display}"
    [ "$side" = y ] || wait_for 10 "$side waiting" listening_in "${!ns}"
done
joined_one() { connected_to "$ns_y" "$hub.1" || connected_to "$ns_y" "$hub.3"; }
wait_for 10 "y to find a server" joined_one
if connected_to "$ns_y" "$hub.1"; then partner=x other=z; else partner=z other=x; fi
echo "y joined $partner"
sees_walk "$display_y" Right "$partner" "11 51 "
# The other still waits for a client of its own, and has seen no one.
ns=ns_$other
listening_in "${!ns}" || fail "$other stopped waiting"
[ ! -s "$WORK/$other.out" ] || fail "$other saw: $(cat "$WORK/$other.out")"
for side in x y z; do
    display=display_$side window=window_$side pid=GAME_PID_$side
    close_window "${!display}" "${!window}" "${!pid}"
done
echo PASS
