#!/usr/bin/env bash
# With standard output a pipe that is never read (as `ostrelvale | less` left unscrolled), a
# peer whose long state changes fill it within seconds no longer freezes the game: the trace
# lines wait or are dropped instead of holding up the frame. After ten seconds of them the game
# still answers A, which ends the connection, and a close request.
. "$(dirname "$0")/lib.sh"
: "${RECORD_PEER:?}"

display_and_dir
unread_pipe "$WORK/game.out"
open_copy game
tap "$display" s # the game waits for a client

# Each record's state field is 120 control bytes, a line of 480 once escaped: at 30 frames a
# second the 64 KiB pipe is full after about five seconds.
"$RECORD_PEER" 100000 long >"$WORK/peer.out" 2>"$WORK/peer.err" &
peer=$!
PIDS+=("$peer")
frames_past() { [ "$(tail -n 1 "$WORK/peer.out" 2>/dev/null)" -ge "$1" ] 2>/dev/null; }
wait_for 40 "ten seconds of frames (300) with the peer" frames_past 300

tap "$display" a
wait_for 10 "the connection to end after A" gone "$peer"
close_window "$display" "$window" "$GAME_PID_game"
echo PASS
