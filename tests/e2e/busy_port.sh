#!/usr/bin/env bash
# S on a busy port fails in every frame while it is held; that is said once, with its reason,
# on standard error and on the status line; the attempt goes on, and succeeds once it can. A
# refused C says nothing on standard error; the status line says it tries again. Neither adds a
# line to standard output. A busy UDP port is said once as well, by a copy started with --serve.
# Copy b holds C with no server around, then S while copy a holds the port waiting as the
# server; once a gives up its wait, b's S (still the last key) serves, and a's C connects to it.
. "$(dirname "$0")/lib.sh"

start_two_copies
wait_start_screen "$display_a" "$window_a" " on a"
screenshot "$display_a" "$window_a" "$WORK/a-alone.png"

# said_once PATTERN: b's standard error holds exactly one line matching the pattern.
said_once() { [ "$(grep -c -- "$1" "$WORK/b.err")" -eq 1 ]; }
said() { grep -q -- "$1" "$WORK/b.err"; }
busy="^Ostrelvale: cannot listen on port 4567: Address already in use$"

# Thirty refused tries, none of them said on standard error; the status line says them.
DISPLAY=$display_b xdotool keydown c
wait_for 1 "b's band saying it tries again" \
    region_covered "$display_b" "$window_b" "$BAND" "$WORK/a-alone.png"
sleep 1
DISPLAY=$display_b xdotool keyup c
sleep 0.2
! said "cannot connect" || fail "the refused connect was said: $(cat "$WORK/b.err")"
# A key no one reads ends b's tries before a serves, and the band with them.
tap "$display_b" x
wait_for 2 "b's band gone" region_is "$display_b" "$window_b" "$BAND" "$WORK/a-alone.png"

tap "$display_a" s
wait_for 10 "a listening on port 4567" listens "$GAME_PID_a" 4567
hold "$display_b" s 1
wait_for 5 "b saying the port is busy" said "$busy"
said_once "$busy" || fail "the busy port was said $(grep -c -- "$busy" "$WORK/b.err") times"
wait_for 2 "b's band saying the port is busy" \
    region_covered "$display_b" "$window_b" "$BAND" "$WORK/a-alone.png"
[ ! -s "$WORK/b.out" ] && [ ! -s "$WORK/a.out" ] ||
    fail "lines on standard output: $(cat "$WORK/a.out" "$WORK/b.out")"

# A gives up a's wait, which frees the port: b's S, still its last key, now serves.
tap "$display_a" a
wait_for 10 "b listening on port 4567" listens "$GAME_PID_b" 4567
tap "$display_a" c
wait_for 10 "b's hero drawn on a" \
    region_covered "$display_a" "$window_a" 40x40+300+220 "$WORK/a-alone.png"
said_once "$busy" && ! said "cannot connect" || fail "more lines after the connection: $(cat "$WORK/b.err")"

close_two_copies

# Another program holds UDP port 4567: a copy started with --serve still waits on TCP, and
# says once that it cannot answer copies looking for a game.
perl -MIO::Socket::INET -e '$| = 1;
    my $socket = IO::Socket::INET->new(Proto => "udp", LocalPort => 4567) or die "$!\n";
    print "ready\n";
    sleep 600' >"$WORK/udp.out" 2>"$WORK/udp.err" &
PIDS+=($!)
wait_for 10 "another program on UDP port 4567" grep -q ready "$WORK/udp.out"
start_game c "$display_a" "$dir" --serve
find_window window_c "$display_a"
wait_for 10 "c listening on port 4567" listens "$GAME_PID_c" 4567
udp_busy="^Ostrelvale: cannot answer copies looking for a game on UDP port 4567: Address already in use$"
wait_for 5 "c saying the UDP port is busy" grep -q -- "$udp_busy" "$WORK/c.err"
hold "$display_a" s 1
[ "$(grep -c -- "$udp_busy" "$WORK/c.err")" -eq 1 ] || fail "said: $(cat "$WORK/c.err")"
close_window "$display_a" "$window_c" "$GAME_PID_c"
echo PASS
