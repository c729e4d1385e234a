#!/usr/bin/env bash
# With standard error a one-page pipe that is never read (2>&1 into a pager left unscrolled),
# 150 failing S presses, each said there, no longer freeze the game: the lines wait or are
# dropped instead of holding up the frame. The game still walks on the key that follows them
# and answers a close request.
. "$(dirname "$0")/lib.sh"

# Another program holds the port, so every S fails.
perl -MIO::Socket::INET -e 'my $port = IO::Socket::INET->new(LocalPort => 4567, Listen => 1,
    ReuseAddr => 1) or die "$!\n"; sleep 600' 2>"$WORK/holder.err" &
holder=$!
PIDS+=("$holder")
wait_for 10 "another program listening on port 4567" listens "$holder" 4567

display_and_dir
unread_pipe "$WORK/game.err" 4096
open_copy game
wait_start_screen "$display" "$window"

# Another key between two S makes each S said anew: 150 lines of 64 bytes, twice the pipe.
keys=()
for _ in $(seq 150); do keys+=(s x); done
DISPLAY=$display xdotool key --delay 40 "${keys[@]}"
# The game takes the keys in order, one a frame: the hero walks once every S has failed.
hold_until "$display" Right 45 "the hero walking after the failing S presses" \
    region_is "$display" "$window" 40x40+300+220 "$start"
close_window "$display" "$window" "$GAME_PID_game"
echo PASS
