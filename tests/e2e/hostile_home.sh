#!/usr/bin/env bash
# A hostile home network: a copy at home waits, with --serve --internet behind Debian's
# miniupnpd or with --serve alone, while a stranger on the home network, or the router itself,
# does what no honest host does. Each row of the table below is one case, played in a home
# network of its own within its own time limit:
#   stranger-self        the stranger answers the router search with a description of its own:
#                        it is never fetched, the real router opens the port within 3 s, the
#                        copy's memory stays within 50 MB of its start, and neither its status
#                        line nor its standard error names the stranger;
#   loopback             the stranger's answer puts the description on the copy's own loopback:
#                        nothing connects there, and the real router opens the port within 3 s;
#   endless-description  the router's own address answers the search with a description that
#                        never ends, megabytes a second: the copy's memory stays within 50 MB of
#                        its start, it says within 3 s that no router answered, and its window
#                        closes at once;
#   signals              SIGHUP and SIGQUIT end the waiting copy, which removes the forwarding
#                        and dies of the signal; SIGKILL leaves the forwarding 10 minutes at most;
#   forged-queries       2,000 discovery queries a second from 100 forged home addresses: a joiner
#                        on another computer finds and joins the server within 10 s, no answer is
#                        larger than the query, and the server spends a tenth of a core at most;
#   one-byte-strays      eight connections that each sent one byte and stay open: a client after
#                        them is the partner on its first connection, and each sees the other walk;
#   past-the-limits      a peer at its own pace sends a place past the limits to a server for
#                        internet play: within a second the server says once that the other side
#                        does not speak this game, and closes the connection.
#
# Usage: hostile_home.sh [ROW...] (all rows when none is named)
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/router_lib.sh"
: "${FORGED_QUERIES:?}"

# The rows: name, time limit in seconds, and the function that plays it with its arguments.
# (Together they stay within the test's time limit, 240 s.)
ROWS=(
    "stranger-self       40 misled self"
    "loopback            25 misled loopback"
    "endless-description 25 endless_description"
    "signals             45 signals"
    "forged-queries      35 forged_queries"
    "one-byte-strays     30 one_byte_strays"
    "past-the-limits     20 past_the_limits"
)

MEMORY_SLACK_KB=$((50 * 1024))
QUERY="OSTRELVALE?1 WHO WAITS"
NOT_OUR_GAME="Ostrelvale: the other side does not speak this game; the connection is closed"

# home_world: a home network of the row's own (make_router_world) with two more computers on
# it: the stranger (ns_stranger, at $stranger) and a neighbour, another computer of the house
# (ns_neighbour, at .3); the copy at home is at $server.
home_world() {
    make_router_world
    home_host ns_stranger stranger 9
    home_host ns_neighbour neighbour 3
    stranger=$home_net.9 server=$home_net.2
}

take_down_world() {
    local ns
    for ns in "${NETNS_NAMES[@]}"; do ip netns del "$ns" 2>/dev/null || true; done
    NETNS_NAMES=()
}

# run_row NAME LIMIT FUNCTION [ARGUMENT...]: plays the row in a home network of its own, in a
# subshell whose end, however it comes, ends what the row started; a row still playing after
# LIMIT seconds is stopped and fails. Its files then go to $WORK/NAME/.
run_row() {
    local name=$1 limit=$2 began status=0
    shift 2
    echo "--- $name"
    home_world
    began=$(now_ms)
    (
        set -e
        first=${#PIDS[@]}
        trap 'row_over "$first"' EXIT
        "$@"
    ) &
    row_pid=$!
    within "$limit" gone "$row_pid" || {
        echo "FAIL: $name still played after $limit s" >&2
        kill -TERM "$row_pid"
    }
    wait "$row_pid" || status=$?
    row_pid=
    take_down_world
    mkdir "$WORK/$name"
    find "$WORK" -maxdepth 1 -type f \( -name '*.out' -o -name '*.err' -o -name '*.log' \) \
        -exec mv -t "$WORK/$name" {} +
    if [ "$status" -eq 0 ]; then
        echo "$name: passed in $(($(now_ms) - began)) ms"
    else
        echo "$name: FAILED" >&2
        failed+=("$name")
    fi
}

# row_over FIRST: ends the processes the row started, those of PIDS from FIRST on.
row_over() {
    local pid
    for pid in "${PIDS[@]:$1}"; do kill -KILL "$pid" 2>/dev/null || true; done
    for pid in "${PIDS[@]:$1}"; do wait "$pid" 2>/dev/null || true; done
}

# A row still playing when the script is stopped is ended before everything else.
row_pid=
end_row() {
    [ -z "$row_pid" ] || { kill -TERM "$row_pid" 2>/dev/null && wait "$row_pid"; } || true
}
trap 'end_row; cleanup' EXIT

# The memory of a copy, in kB of its resident set (VmRSS), from its pid's status.

game_memory() {
    local pid="GAME_PID_$1"
    awk '$1 == "Name:" { game = $2 == "ostrelvale" }
        $1 == "VmRSS:" && game { print $2; found = 1 } END { exit !found }' \
        "/proc/${!pid}/status" 2>/dev/null
}

# memory_from NAME: copy NAME's memory now is its start (memory_start), and the most seen
# (memory_most) so far.
memory_from() {
    memory_start=$(game_memory "$1") || fail "$1 has no memory to measure"
    memory_most=$memory_start
}

# memory_kept NAME: copy NAME still runs, its memory within MEMORY_SLACK_KB of its start; fails
# the row otherwise. Polled with the row's waits.
memory_kept() {
    local now
    now=$(game_memory "$1") || fail "$1 ended: $(tail -n 5 "$WORK/$1.err")"
    [ "$now" -le "$memory_most" ] || memory_most=$now
    [ "$now" -le $((memory_start + MEMORY_SLACK_KB)) ] ||
        fail "$1's memory grew from $memory_start kB at its start to $now kB"
}

# kept_and NAME COMMAND...: memory_kept NAME, then the command.
kept_and() {
    memory_kept "$1"
    "${@:2}"
}

# kept_until MS NAME: copy NAME's memory is kept (memory_kept) until MS on now_ms's clock.
kept_until() {
    while [ "$(now_ms)" -lt "$1" ]; do
        memory_kept "$2"
        sleep 0.05
    done
}

# memory_said NAME: what copy NAME's memory was at its start and at most.
memory_said() { echo "$1's memory: $memory_start kB at its start, $memory_most kB at most"; }

# count NS NAME MATCH...: in NS, a counter NAME of the packets sent that match the nft MATCH.
count() {
    local ns=$1 name=$2
    shift 2
    ip netns exec "$ns" nft add table inet counted &&
        ip netns exec "$ns" nft add chain inet counted out \
            '{ type filter hook output priority 0; policy accept; }' &&
        ip netns exec "$ns" nft add counter inet counted "$name" &&
        ip netns exec "$ns" nft add rule inet counted out "$@" counter name "$name" ||
        fail "could not count $name in $ns"
}

# counted NS NAME: how many packets counter NAME in NS has counted.
counted() {
    ip netns exec "$1" nft list counter inet counted "$2" | awk '$1 == "packets" { print $2 }'
}

# serve_on_lan NAME: copy NAME waits on the home network with plain --serve, on display_h,
# once it listens.
serve_on_lan() {
    start_game_in "$ns_home" "$1" "$display_h" "$dir" --serve
    find_window "window_$1" "$display_h"
    wait_for 10 "$1 listening on port 4567" listening_in "$ns_home"
}

# on_stranger NAME SCRIPT [ARGUMENT...]: the stranger runs the Perl script, whose output goes to
# $WORK/NAME.log, once it says "ready" there.
on_stranger() {
    local name=$1
    ip netns exec "$ns_stranger" perl -MIO::Socket::INET -MIO::Select -MTime::HiRes=time \
        -e "$2" "${@:3}" >"$WORK/$name.log" 2>"$WORK/$name.err" &
    PIDS+=("$!")
    wait_for 10 "the stranger's $name ready" grep -q ready "$WORK/$name.log"
}

# The status line's words before its count of seconds: the part of the band (words) left of
# the first column that changes as a copy waits, in the picture of a copy with no stranger
# about (reference.png).

# The band of a host for internet play: two lines, the wait's above the invite's.
INVITE_BAND=640x48+0+432

# reference_words: a copy at home waits behind the real router alone (ref, opened); its band
# is pictured after each of two ticks of its count of seconds.
reference_words() {
    local changed_at
    opened ref
    screenshot "$display_h" "$window_ref" "$WORK/tick.png"
    wait_for 3 "ref's seconds to count" region_covered "$display_h" "$window_ref" "$INVITE_BAND" \
        "$WORK/tick.png" 5
    screenshot "$display_h" "$window_ref" "$WORK/reference.png"
    wait_for 3 "ref's seconds to count on" region_covered "$display_h" "$window_ref" "$INVITE_BAND" \
        "$WORK/reference.png" 5
    screenshot "$display_h" "$window_ref" "$WORK/tick.png"
    changed_at=$(convert "$WORK/reference.png[$INVITE_BAND]" "$WORK/tick.png[$INVITE_BAND]" \
        -compose difference -composite -threshold 8% -trim -format '%X' info:)
    changed_at=${changed_at#+}
    # The seconds come after the address, the port and the router, far past the middle.
    [ "$changed_at" -gt 320 ] || fail "ref's band changed from x = $changed_at on as it waited"
    echo "the status line's words before the seconds end at x = $changed_at"
    words=${changed_at}x48+0+432
    close_window "$display_h" "$window_ref" "$GAME_PID_ref"
}

# words_as_reference NAME: copy NAME's band says the words of reference.png.
words_as_reference() {
    local window="window_$1"
    screenshot "$display_h" "${!window}" "$WORK/$1-band.png"
    words_differ=$(differing_pixels "$WORK/$1-band.png[$words]" "$WORK/reference.png[$words]")
    [ "$words_differ" -eq 0 ]
}

# misled self|loopback: the stranger answers the router search as a router would, with its
# description on itself (self) or on the home copy's own loopback address (loopback), where a
# listener of the test's logs every connection. The copy at home h connects to neither, the real
# router opens the port within 3 s, and h's memory stays; h's status line says what a copy's
# says with no stranger about (self, with the reference copy first), and h's standard error
# never names the stranger.
misled() {
    local location=()
    start_router upnp
    if [ "$1" = loopback ]; then
        location=(http://127.0.0.1:8081/secret-admin)
        ip netns exec "$ns_home" perl -MIO::Socket::INET -e '$| = 1;
            my $listener = IO::Socket::INET->new(LocalAddr => "127.0.0.1", LocalPort => 8081,
                Listen => 8, ReuseAddr => 1) or die "$!\n";
            print "ready\n";
            alarm 120;
            while (my $client = $listener->accept) { print "accepted\n"; }' \
            >"$WORK/loopback.log" 2>"$WORK/loopback.err" &
        PIDS+=("$!")
        wait_for 5 "the listener on home's loopback" grep -q ready "$WORK/loopback.log"
    else
        reference_words
    fi
    fake_router_in "$ns_stranger" stranger stranger "$stranger" 8080 "${location[@]}"
    serve_from_home h "$display_h"
    memory_from h
    within 3 kept_and h grep -qF -- "$OPENED" "$WORK/h.err" || true
    said_within 3 h "$OPENED"
    said_once h -xF "$OPENED"
    router_forwards 4567 || fail "h said the port is open; the router forwards: $(router_rules)"
    grep -q ssdp "$WORK/stranger.log" || fail "the search never reached the stranger"
    if [ "$1" = self ]; then
        within 3 kept_and h words_as_reference h ||
            fail "h's status line differs in $words_differ pixels from a copy's with no stranger"
    fi
    memory_kept h
    ! grep -q http "$WORK/stranger.log" ||
        fail "h connected to the stranger's HTTP port: $(cat "$WORK/stranger.log")"
    [ "$1" = self ] || ! grep -q accepted "$WORK/loopback.log" ||
        fail "h connected to its own loopback address: $(cat "$WORK/loopback.log")"
    ! grep -qF "$stranger" "$WORK/h.err" || fail "h named the stranger: $(cat "$WORK/h.err")"
    memory_said h
}

# endless_description: the router's own address, with nothing else there, answers the search
# with a description on another port that never ends; h says within 3 s that no router
# answered, its memory stays within bounds for twice the answer's time limit, and its window
# closes at once.
endless_description() {
    fake_router_in "$ns_router" endless endless "$home_net.1" 8080
    serve_from_home h "$display_h"
    memory_from h
    within 3.5 kept_and h grep -qF "no router answered" "$WORK/h.err" || true
    no_forwarding_said h "no router answered"
    grep -q http "$WORK/endless.log" ||
        fail "h never fetched the endless description: $(cat "$WORK/endless.log")"
    kept_until $((listening_since + 6000)) h
    memory_said h
    echo "the endless description: $(tr '\n' ' ' <"$WORK/endless.log")"
    closes_at_once h "$display_h"
}

# signals: SIGHUP and SIGQUIT end a waiting copy, which removes the forwarding (ended_by); killed
# outright, it can remove nothing, and the lease it asked for ends the forwarding soon enough.
signals() {
    local signal lease
    start_router upnp
    for signal in HUP QUIT; do ended_by "$signal"; done
    opened hKILL
    kill -s KILL "$GAME_PID_hKILL"
    wait_for 10 "the copy to die of SIGKILL" gone "$GAME_PID_hKILL"
    lease=$(router_lease 4567)
    [ -n "$lease" ] && [ "$lease" -gt 0 ] && [ "$lease" -le 600 ] ||
        fail "after SIGKILL the router forwards port 4567 for '$lease' s"
}

# cpu_ticks NAME: the processor time copy NAME has used, in clock ticks.
cpu_ticks() {
    local pid="GAME_PID_$1"
    awk '{ print $14 + $15 }' "/proc/${!pid}/stat"
}

# forged_queries: the stranger sends the waiting server x discovery queries in the names of 100
# addresses of the home network that no computer has, 2,000 a second in all. Over three seconds
# of it x spends a tenth of a core at most; a joiner y at the neighbour's finds and joins it
# within 10 s; and no answer of x's is larger than the query (the UDP length field, of header
# and data, is counted).
forged_queries() {
    local before after began took sent larger
    count "$ns_home" answers udp sport 4567
    count "$ns_home" larger udp sport 4567 udp length gt $((8 + ${#QUERY}))
    serve_on_lan x
    ip netns exec "$ns_stranger" "$FORGED_QUERIES" "$server" "$home_net.100" 100 2000 30 \
        >"$WORK/flood.log" 2>"$WORK/flood.err" &
    PIDS+=("$!")
    wait_for 5 "the flood of forged queries" grep -q ready "$WORK/flood.log"
    before=$(cpu_ticks x) began=$(now_ms)
    sleep 3  # the span measured
    after=$(cpu_ticks x) took=$(($(now_ms) - began))
    awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" -v ms="$took" \
        'BEGIN { cores = ticks / hz / (ms / 1000); printf "x used %.3f of a core under the flood\n",
            cores; exit !(cores <= 0.1) }' || fail "x used more than a tenth of a core"
    start_game_in "$ns_neighbour" y "$display_o" "$dir" --join
    within 10 connected_to "$ns_neighbour" "$server" ||
        fail "y did not find and join x within 10 s under the flood; x sent" \
            "$(counted "$ns_home" answers) answers meanwhile"
    sent=$(counted "$ns_home" answers) larger=$(counted "$ns_home" larger)
    echo "x sent $sent answers, $larger of them larger than the query"
    [ "$sent" -gt 0 ] || fail "x answered nothing, y found it all the same"
    [ "$larger" -eq 0 ] || fail "$larger of x's $sent answers were larger than the query"
}

# strays_held COUNT: x holds COUNT connections from the stranger.
strays_held() {
    [ "$(ip netns exec "$ns_home" ss -Htn state established "sport = :4567" "dst $stranger" |
        wc -l)" -eq "$1" ]
}

# one_byte_strays: the stranger opens eight connections to the waiting server x, sends one
# byte on each (the start of a record) and keeps them open; a client y at the neighbour's then
# connects once (one SYN sent), and each copy sees the other's hero walk.
one_byte_strays() {
    local tries
    count "$ns_neighbour" connects tcp dport 4567 tcp flags '&' '(syn | ack)' == syn
    serve_on_lan x
    on_stranger strays '$| = 1;
        my @strays = map {
            my $stray = IO::Socket::INET->new(PeerAddr => $ARGV[0], PeerPort => 4567)
                or die "$!\n";
            print $stray "3";
            $stray
        } 1 .. 8;
        print "ready\n";
        sleep 60;' "$server"
    wait_for 2 "x holding the eight strays" strays_held 8
    start_game_in "$ns_neighbour" y "$display_o" "$dir" --join --connect "$server"
    find_window window_y "$display_o"
    wait_for 10 "y connected to x" connected_to "$ns_neighbour" "$server"
    sees_walk "$display_o" Right x "11 51 "
    sees_walk "$display_h" Down y "13 53 "
    tries=$(counted "$ns_neighbour" connects)
    [ "$tries" -eq 1 ] || fail "y connected $tries times before it played with x"
}

# past_the_limits: a peer at the stranger's connects to the server x, waiting for internet
# play (at its own pace with a partner that plays so too), sends a record marked for its own
# pace, and once x's own marked record has come, a record whose place is past the limits:
# within a second of it x says once that the other side does not speak this game, and the peer
# sees its connection closed.
past_the_limits() {
    local sent deadline closed
    serve_from_home x "$display_h"
    on_stranger peer '$| = 1;
        my $x = IO::Socket::INET->new(PeerAddr => $ARGV[0], PeerPort => 4567) or die "$!\n";
        my $ready = IO::Select->new($x);
        print "ready\n";
        # What x sends within the time, "" once it has closed, undef when it sent nothing.
        sub heard {
            return undef unless $ready->can_read($_[0] > 0 ? $_[0] : 0);
            my $got = sysread($x, my $bytes, 4096);
            return $got ? $bytes : "";
        }
        print $x "320:240:0:f1";
        my ($heard, $end) = ("", time + 5);
        while (index($heard, ":f1") < 0) {
            my $more = heard($end - time);
            die "x marked no record: $heard\n" unless defined $more && length $more;
            $heard .= $more;
        }
        print $x "99999999999999999999:240:0";
        my $sent = time;
        printf "broken sent at %d\n", $sent * 1000;
        for (;;) {
            my $more = heard($sent + 3 - time);
            die "still open 3 s after the broken record\n" unless defined $more;
            next if length $more;
            printf "closed after %d ms\n", (time - $sent) * 1000;
            last;
        }' "$server"
    wait_for 5 "the peer's broken record sent" grep -q "broken sent" "$WORK/peer.log"
    sent=$(awk '$1 == "broken" { print $4 }' "$WORK/peer.log")
    deadline=$((sent + 1000))
    within "$(awk -v ms=$((deadline - $(now_ms))) 'BEGIN { printf "%.3f", ms / 1000 }')" \
        grep -qxF -- "$NOT_OUR_GAME" "$WORK/x.err" || true
    [ "$(now_ms)" -le "$deadline" ] && grep -qxF -- "$NOT_OUR_GAME" "$WORK/x.err" ||
        fail "x did not say '$NOT_OUR_GAME' within a second: $(cat "$WORK/x.err")"
    said_once x -xF "$NOT_OUR_GAME"
    wait_for 5 "the peer to see the end" grep -qE "closed after|still open" \
        "$WORK/peer.log" "$WORK/peer.err"
    closed=$(awk '$1 == "closed" { print $3 }' "$WORK/peer.log")
    [ -n "$closed" ] && [ "$closed" -le 1000 ] ||
        fail "the peer saw: $(cat "$WORK/peer.log" "$WORK/peer.err")"
    echo "x closed the connection $closed ms after the broken record"
}

netns_require
start_display display_h
start_display display_o
game_dir
failed=() played=0
for row in "${ROWS[@]}"; do
    [ $# -eq 0 ] || [[ " $* " == *" ${row%% *} "* ]] || continue
    # shellcheck disable=SC2086 # a row's words are its columns
    run_row $row
    played=$((played + 1))
done
[ "$played" -gt 0 ] || fail "no row named $*"
[ ${#failed[@]} -eq 0 ] || fail "rows that failed: ${failed[*]}"
echo PASS
