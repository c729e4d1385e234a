#!/usr/bin/env bash
# Discovery on a network with a hostile host z: a joiner y finds the waiting server x at once
# while z sends x three hundred queries a second (ten times a joiner's need for its own
# answers to be counted apart: at thirty a second the answers once shared by all senders still
# reached a joiner one time in ten), and while z answers every query and then stalls the joiner
# it accepts (it is left after a few seconds, and y joins x).
. "$(dirname "$0")/lib.sh"

netns_require
make_hub hub ns_x ns_y ns_z
start_display display_x
start_display display_y
game_dir

# start_side SIDE [ARGUMENT...]: the copy SIDE in its namespace on its display.
start_side() {
    local side=$1 display=display_$1 ns=ns_$1
    start_game_in "${!ns}" "$side" "${!display}" "$dir" "${@:2}"
    find_window "window_$side" "${!display}"
}
# hostile SCRIPT [ARGUMENT...]: z runs the Perl script; it says "ready" on hostile.log.
hostile() {
    ip netns exec "$ns_z" perl -MSocket -MIO::Socket::INET -MTime::HiRes=sleep -e "$1" "${@:2}" \
        >"$WORK/hostile.log" 2>"$WORK/hostile.err" &
    hostile_pid=$!
    PIDS+=("$hostile_pid")
    wait_for 10 "z ready" grep -q ready "$WORK/hostile.log"
}
joined() { connected_to "$ns_y" "$hub.$1"; }

# A flood of queries at x, from before y asks until after it has joined.
start_side x --serve
wait_for 10 "x waiting" listening_in "$ns_x"
hostile '$| = 1;
    socket(my $socket, AF_INET, SOCK_DGRAM, 0) or die "$!\n";
    my $x = sockaddr_in(4567, inet_aton($ARGV[0]));
    for (my $sent = 0;; ++$sent) {
        send($socket, "OSTRELVALE?1 WHO WAITS", 0, $x);
        print "ready\n" if $sent == 600;
        sleep(1 / 300);
    }' "$hub.1"
start_side y --join
wait_for 4 "y to find x under the flood" joined 1
sees_walk "$display_y" Right x "11 51 "
kill "$hostile_pid"
close_window "$display_y" "$window_y" "$GAME_PID_y"
close_window "$display_x" "$window_x" "$GAME_PID_x"

# z answers every query and accepts, and then says nothing; x comes once y has joined z.
hostile '$| = 1;
    my $listener = IO::Socket::INET->new(LocalPort => 4567, Listen => 5, ReuseAddr => 1)
        or die "$!\n";
    socket(my $udp, AF_INET, SOCK_DGRAM, 0) or die "$!\n";
    bind($udp, sockaddr_in(4567, INADDR_ANY)) or die "$!\n";
    print "ready\n";
    my @stalled;
    for (;;) {
        my $watched = "";
        vec($watched, fileno($udp), 1) = 1;
        vec($watched, fileno($listener), 1) = 1;
        select(my $ready = $watched, undef, undef, undef);
        if (vec($ready, fileno($udp), 1)) {
            my $from = recv($udp, my $query, 64, 0);
            send($udp, "OSTRELVALE!1 4567", 0, $from) if $from;
        }
        push @stalled, $listener->accept if vec($ready, fileno($listener), 1);
    }'
start_game_in "$ns_y" y2 "$display_y" "$dir" --join
find_window window_y "$display_y"
wait_for 10 "y to join z" joined 3
start_game_in "$ns_x" x2 "$display_x" "$dir" --serve
find_window window_x "$display_x"
wait_for 20 "y to leave z and join x" joined 1
joined 3 && fail "y still holds its connection to z"
hold "$display_y" Right 1
within 10 trace_ends x2 "11 51 " || fail "x saw: $(cat "$WORK/x2.out")"
close_window "$display_y" "$window_y" "$GAME_PID_y2"
close_window "$display_x" "$window_x" "$GAME_PID_x2"
echo PASS
