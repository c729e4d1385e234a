#!/usr/bin/env bash
# Two computers: each copy in a network namespace of its own, joined to the other by a cable;
# one serves on a port given on its command line, the other connects to it by name with
# --connect, and each sees the other's hero walk.
. "$(dirname "$0")/lib.sh"

two_computers
name_host "$ns_b" serving-copy "$net.1"
connect_copies "$dir" "--port 5678" "--connect serving-copy --port 5678"
sees_walk "$display_a" Down b "13 53 "

# Both really spoke over the cable: b's connection goes to a's address.
ip netns exec "$ns_b" ss -tn state established "dst $net.1:5678" | grep -q "$net.2:" ||
    fail "no connection from $net.2 to $net.1:5678"

tap "$display_b" a
tap "$display_a" a
close_two_copies
echo PASS
