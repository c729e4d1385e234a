#!/usr/bin/env bash
# --pair is for the two copies alone: a host on the network that tries to join the first copy
# on its port all the while the second copy starts is refused, and the two copies play; the
# second copy shows in ps under the game's own name. Two windows that would not fit side by
# side are refused in one line.
. "$(dirname "$0")/lib.sh"

two_computers
# Two windows of 2 x 640 are wider than the screen of 1024: refused, in one line, with status 2.
start_game_in "$ns_a" big "$display_a" "$dir" --pair --scale 2
wait_for 10 "the refusal" gone "$GAME_PID_big"
status=0
wait "$GAME_PID_big" || status=$?
[ "$status" -eq 2 ] || fail "--pair --scale 2 ended with status $status"
[ "$(wc -l <"$WORK/big.err")" -eq 1 ] && grep -q "do not fit side by side" "$WORK/big.err" ||
    fail "the refusal: $(cat "$WORK/big.err")"

# Two windows of 640 fit side by side on 1600.
start_display display_p 1600x900
display_a=$display_p
start_game_in "$ns_a" p "$display_a" "$dir" --pair
second() { second_pid=$(pgrep -P "$GAME_PID_p"); }
wait_for 10 "the second copy" second
port=$(tr '\0' '\n' <"/proc/$second_pid/cmdline" | sed -n '/^--port$/{n;p}')
[ -n "$port" ] || fail "no port in the second copy's command line"
# The host on the network: connects again and again, and sends a record once it gets in.
ip netns exec "$ns_b" perl -MIO::Socket::INET -e '$| = 1;
    for (;;) {
        my $socket = IO::Socket::INET->new(PeerAddr => "$ARGV[0]:$ARGV[1]", Timeout => 1)
            or next;
        print $socket "320:240:13";
        print "joined\n";
        sleep 600;
    }' "$net.1" "$port" >"$WORK/intruder.log" 2>"$WORK/intruder.err" &
PIDS+=($!)
[ "$(ps -o comm= -p "$second_pid")" = ostrelvale ] ||
    fail "the second copy shows in ps as $(ps -o comm= -p "$second_pid")"

two_windows() { [ "$(DISPLAY=$display_a xdotool search --name '^Ostrelvale$' | wc -l)" -eq 2 ]; }
wait_for 20 "two windows" two_windows
walk_and_stand "$display_a" l p 11 51 "the second hero"
! grep -q joined "$WORK/intruder.log" || fail "the host on the network joined the pair"
# The first copy's window is the one on the left half.
for id in $(DISPLAY=$display_a xdotool search --name '^Ostrelvale$'); do
    x=$(DISPLAY=$display_a xdotool getwindowgeometry --shell "$id" | sed -n 's/^X=//p')
    [ "$x" -ge 800 ] || first=$id
done
close_window "$display_a" "$first" "$GAME_PID_p"
echo PASS
