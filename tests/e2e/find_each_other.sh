#!/usr/bin/env bash
# Two computers without an address: the copy that presses C with no --connect finds the one
# waiting after S on the local network and plays with it. With two copies waiting, it joins one
# and the other goes on waiting.
. "$(dirname "$0")/lib.sh"

two_computers
start_copies_apart "$dir"
tap "$display_a" s
wait_for 10 "a waiting on port 4567" listening_in "$ns_a"
hold_until "$display_b" c 10 "b to find a" connected_to "$ns_b" "$net.1"
sees_walk "$display_b" Right a "11 51 "
sees_walk "$display_a" Down b "13 53 "
close_two_copies

# Two waiting servers, x and z, and a client y on one network.
make_hub hub ns_x ns_y ns_z
for side in x y z; do
    start_display "display_$side"
    display=display_$side ns=ns_$side
    start_game_in "${!ns}" "$side" "${!display}" "$dir"
    find_window "window_$side" "${!display}"
done
tap "$display_x" s
tap "$display_z" s
wait_for 10 "x waiting" listening_in "$ns_x"
wait_for 10 "z waiting" listening_in "$ns_z"
joined_one() { connected_to "$ns_y" "$hub.1" || connected_to "$ns_y" "$hub.3"; }
hold_until "$display_y" c 10 "y to find a server" joined_one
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
