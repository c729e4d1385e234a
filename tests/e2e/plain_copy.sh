#!/usr/bin/env bash
# Discovery only when asked, on one local network of three computers (x, y and z): a plain
# copy's C sends no query, and a plain copy's S answers none; a copy started with --join
# queries, and one started with --serve answers.
. "$(dirname "$0")/lib.sh"

netns_require
make_hub hub ns_x ns_y ns_z
start_display display_y
start_display display_z
game_dir

# The queries that reach x on UDP port 4567, each as its sender's address.
ip netns exec "$ns_x" perl -MIO::Socket::INET -e '
    $| = 1;
    my $socket = IO::Socket::INET->new(Proto => "udp", LocalPort => 4567, Broadcast => 1)
        or die "$!\n";
    while (defined $socket->recv(my $datagram, 64)) { print $socket->peerhost, "\n" }
    ' >"$WORK/queries.log" 2>"$WORK/queries.err" &
PIDS+=($!)
queried_by() { grep -qx "$1" "$WORK/queries.log"; }

# y, a plain copy, holds C: it tries 127.0.0.1 and nothing else, its status line says.
start_game_in "$ns_y" y "$display_y" "$dir"
find_window window_y "$display_y"
DISPLAY=$display_y xdotool keydown c
wait_for 10 "y's status line" region_covered "$display_y" "$window_y" "$BAND" "$start" 5
# z, started with --join, queries; y, which began before it, has sent nothing by then.
start_game_in "$ns_z" z "$display_z" "$dir" --join
find_window window_z "$display_z"
wait_for 10 "z's query at x" queried_by "$hub.3"
DISPLAY=$display_y xdotool keyup c
queried_by "$hub.2" && fail "the plain copy y sent a query"
close_window "$display_z" "$window_z" "$GAME_PID_z"

# y serves as a plain copy, z serves with --serve; x asks both, y first, until z has answered
# twice.
tap "$display_y" a
tap "$display_y" s
wait_for 10 "y waiting on port 4567" listening_in "$ns_y"
start_game_in "$ns_z" z2 "$display_z" "$dir" --serve
find_window window_z "$display_z"
wait_for 10 "z waiting on port 4567" listening_in "$ns_z"
ip netns exec "$ns_x" timeout 20 perl -MSocket -e '
    my ($plain, $serving) = @ARGV;
    socket(my $socket, AF_INET, SOCK_DGRAM, 0) or die "$!\n";
    my $answers = 0;
    while ($answers < 2) {
        for my $to ($plain, $serving) {
            send($socket, "OSTRELVALE?1 WHO WAITS", 0, sockaddr_in(4567, inet_aton($to)));
        }
        my $ready = "";
        vec($ready, fileno($socket), 1) = 1;
        while (select(my $r = $ready, undef, undef, 0.3)) {
            # A port where nothing listens is refused: that datagram reads as nothing.
            my $from = recv($socket, my $answer, 64, 0) or next;
            my $sender = inet_ntoa((sockaddr_in($from))[1]);
            print "$sender $answer\n";
            $answers++ if $sender eq $serving;
        }
    }' "$hub.2" "$hub.3" >"$WORK/answers.log" 2>"$WORK/answers.err" ||
    fail "z did not answer: $(cat "$WORK/answers.log" "$WORK/answers.err")"
grep -q "^$hub.3 OSTRELVALE!1 4567$" "$WORK/answers.log" || fail "z's answer: $(cat "$WORK/answers.log")"
grep -q "^$hub.2 " "$WORK/answers.log" && fail "the plain copy y answered"
close_window "$display_y" "$window_y" "$GAME_PID_y"
close_window "$display_z" "$window_z" "$GAME_PID_z2"
echo PASS
