#!/usr/bin/env bash
# What a copy says to a peer that reads as any copy of the plain records does: each frame it
# sends its record and then reads one receive. A plain copy, serving or joining, sends the nine
# bytes of 320:240:0 in every receive from the first on, never a mark, and plays in lockstep
# whatever the peer sends; a copy started with --internet plays in lockstep with a plain peer
# (its first second's records may carry the mark), and at its own pace with a peer that marks
# its own, sending many records for each of the peer's.
. "$(dirname "$0")/lib.sh"

display_and_dir

# peer ROLE MARKS: the peer, on port 4567 of the loopback address, serving (serve) or joining
# (join); with MARKS first it marks its first second's records as a copy for internet play
# does. It plays 30 frames, one every 100 ms, each sending 320:240:0 and then reading one
# receive, which it prints on a line of $WORK/peer.log; then it closes.
peer() {
    perl -MIO::Socket::INET -MTime::HiRes=time,sleep -e '
        $| = 1;
        my ($role, $marks) = @ARGV;
        my $socket;
        if ($role eq "serve") {
            my $listener = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 4567,
                Listen => 1, ReuseAddr => 1) or die "$!\n";
            print STDERR "ready\n";
            $socket = $listener->accept or die "$!\n";
        } else {
            print STDERR "ready\n";
            for (1 .. 100) {
                last if $socket = IO::Socket::INET->new(PeerAddr => "127.0.0.1:4567");
                sleep(0.1);
            }
            die "no copy listening\n" unless $socket;
        }
        my $start = time;
        for my $frame (1 .. 30) {
            my $record = "320:240:0" . ($marks eq "first" && time - $start < 1 ? ":f1" : "");
            syswrite($socket, $record) or die "$!\n";
            defined(sysread($socket, my $received, 128)) or die "$!\n";
            last if $received eq "";
            print "$received\n";
            sleep(0.1);
        }
        print STDERR "done\n";' "$@" >"$WORK/peer.log" 2>"$WORK/peer.err" &
    peer_pid=$!
    PIDS+=("$peer_pid")
    wait_for 5 "the peer ready" grep -q ready "$WORK/peer.err"
}

# The rows: the copy's arguments, the peer's role and marks, and how the copy is to speak:
#   plain      every receive is exactly 320:240:0
#   lockstep   every receive is one record, 320:240:0, marked or not
#   own-pace   the receives hold more than three records for each of the peer's
rows=(
    "--serve|join|never|plain"
    "--join --connect 127.0.0.1|serve|never|plain"
    "--serve|join|first|plain"
    "--join --connect 127.0.0.1|serve|first|plain"
    "--serve --internet|join|never|lockstep"
    "--join --internet --connect 127.0.0.1|serve|never|lockstep"
    "--serve --internet|join|first|own-pace"
    "--join --internet --connect 127.0.0.1|serve|first|own-pace"
)
row=0
for entry in "${rows[@]}"; do
    IFS='|' read -r arguments role marks speaks <<<"$entry"
    row=$((row + 1))
    name=copy$row
    [ "$role" = serve ] && peer serve "$marks"
    # shellcheck disable=SC2086 # the arguments are words
    start_game "$name" "$display" "$dir" $arguments
    find_window window "$display"
    [ "$role" = join ] && peer join "$marks"
    wait_for 15 "the peer's 30 frames with '$arguments'" grep -q done "$WORK/peer.err"
    receives=$(wc -l <"$WORK/peer.log")
    [ "$receives" -eq 30 ] || fail "'$arguments': the peer got $receives receives: $(cat "$WORK/peer.log")"
    case $speaks in
        plain) pattern='^320:240:0$' ;;
        lockstep) pattern='^320:240:0(:f1)?$' ;;
        own-pace) pattern='' ;;
    esac
    if [ -n "$pattern" ]; then
        wrong=$(grep -nvE "$pattern" "$WORK/peer.log" | head -n 3) || true
        [ -z "$wrong" ] || fail "'$arguments' with a peer marking $marks sent: $wrong"
    else
        bytes=$(tr -d '\n' <"$WORK/peer.log" | wc -c)
        [ "$bytes" -gt $((30 * 3 * 9)) ] ||
            fail "'$arguments' sent $bytes bytes for the peer's 30 records: in lockstep"
    fi
    echo "'$arguments' with a peer marking $marks: $speaks"
    close_window "$display" "$window" "$(eval echo "\$GAME_PID_$name")"
    wait "$peer_pid" 2>/dev/null || true
done
echo PASS
