#!/usr/bin/env bash
# With standard output a pipe whose reader has gone (as in `ostrelvale | true`), the trace lines
# of a companion whose state keeps changing are dropped: the game goes on and closes with
# status 0, where the first line used to end it with SIGPIPE.
. "$(dirname "$0")/lib.sh"
: "${RECORD_PEER:?}"

display_and_dir
mkfifo "$WORK/stdout.pipe"
# The reader opens the pipe, waiting for the game to open it too, and leaves at once.
(exec 3<"$WORK/stdout.pipe") &
reader=$!
(cd "$dir" && DISPLAY=$display exec "$GAME" >"$WORK/stdout.pipe" 2>"$WORK/game.err") &
game=$!
PIDS+=("$game")
wait "$reader"

find_window window "$display"
tap "$display" s  # the game waits for a client
# 60 frames of a peer walking right and standing, a state change and a trace line each.
"$RECORD_PEER" 60 >"$WORK/peer.out" 2>"$WORK/peer.err" || fail "the peer lost the game"
sleep 0.5
kill -0 "$game" 2>/dev/null || fail "the game ended"
hold "$display" Right 0.5
tap "$display" a
kill -0 "$game" 2>/dev/null || fail "the game ended"
close_window "$display" "$window" "$game"
echo PASS
