#!/usr/bin/env bash
# A client that connected and sent its record, with eight silent connections lined up behind it
# before the waiting server looked (the server stopped with SIGSTOP meanwhile), is the partner:
# the server reads what has arrived before it drops anyone.
. "$(dirname "$0")/lib.sh"
: "${RECORD_PEER:?}"

display_and_dir
open_copy game --serve
wait_for 10 "the game listening on port 4567" listens "$GAME_PID_game" 4567
kill -STOP "$GAME_PID_game"

# waiting_bytes: the bytes that wait in the server's end of each connection not yet accepted.
waiting_bytes() { ss -Htn state established '( sport = :4567 )' | awk '{ print $1 }'; }
# lined_up COUNT [BYTES]: COUNT connections wait for the server, one holding BYTES (a record of
# the peer, "320:240:11", is 10).
lined_up() {
    local counts
    counts=$(waiting_bytes)
    [ "$(wc -l <<<"$counts")" -eq "$1" ] && { [ -z "${2:-}" ] || grep -qx "$2" <<<"$counts"; }
}

"$RECORD_PEER" 30 >"$WORK/peer.out" 2>"$WORK/peer.err" &
peer=$!
PIDS+=("$peer")
wait_for 10 "the peer's first record waiting for the server" lined_up 1 10
perl -MIO::Socket::INET -e '
    my @strays = map { IO::Socket::INET->new(PeerAddr => "127.0.0.1:4567") or die "$!\n" } 1 .. 8;
    sleep 600' 2>"$WORK/strays.err" &
PIDS+=($!)
wait_for 10 "eight silent connections behind the peer" lined_up 9 10
kill -CONT "$GAME_PID_game"

wait_for 20 "the peer's thirty frames answered" gone "$peer"
wait "$peer" || fail "the peer was not answered: $(cat "$WORK/peer.err")"
# The trace holds the peer's thirty states, walking and standing by turns.
walked() { [ "$(head -n 30 "$WORK/game.out" | tr '\n' ' ')" = "$(printf '11 51 %.0s' {1..15})" ]; }
wait_for 10 "the peer's thirty states in the trace" walked
close_window "$display" "$window" "$GAME_PID_game"
echo PASS
