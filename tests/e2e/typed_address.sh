#!/usr/bin/env bash
# Join a game on the internet with no address given (--join --internet): the window's status
# line asks for the host's address, and the player gives it there. Two computers on a cable;
# the host waits with --serve --internet, finds no router there, and serves on its network all
# the same. Each row of the table is one way to give the address to a new joiner:
#   pasted  the invite put on the clipboard (xclip), pasted with Ctrl+V, then Enter;
#   typed   typed key by key: S, C and A first, each of which only writes into the field (the
#           copy does not serve, send anything or stop), taken back with BackSpace; then the
#           address with a port past 65535, which Enter refuses without sending anything,
#           mended with BackSpace, then Enter;
#   named   a host name, which the joiner's computer resolves from a hosts file of its own.
# In each row the joiner connects to the host and sees the host's hero walk.
#
# Usage: typed_address.sh [ROW...] (all rows when none is named)
. "$(dirname "$0")/lib.sh"

# The rows: name, and the function that gives the address to the joiner j (display_b, window_j).
ROWS=(
    "pasted paste_invite"
    "typed  type_mended"
    "named  type_name"
)
HOST_NAME=far-host.ostrelvale.test

two_computers
# The joiner's computer knows the host by name; a name it misses goes to no name server but
# its own loopback, where none answers.
name_host "$ns_b" "$HOST_NAME" "$net.1"
printf 'nameserver 127.0.0.1\n' >"/etc/netns/$ns_b/resolv.conf"

# type_in TEXT: xdotool types TEXT into the joiner's window, key by key.
type_in() { DISPLAY=$display_b xdotool type --delay 60 "$1"; }

# The joiner's computer counts what it sends the host over IPv4: any connection or search it
# tries.
ip netns exec "$ns_b" nft -f - <<'EOF' || fail "could not count what the joiner sends"
table ip watch {
    counter sent {
    }
    chain out {
        type filter hook output priority 0; policy accept;
        oifname "cable" counter name sent
    }
}
EOF
sent() {
    ip netns exec "$ns_b" nft list counter ip watch sent | awk '$1 == "packets" { print $2 }'
}

# untouched: the joiner's computer has sent the host nothing since the row began and has no TCP
# socket, listening or other, and the joiner still runs.
untouched() {
    local sockets
    sockets=$(ip netns exec "$ns_b" ss -Htan)
    [ -z "$sockets" ] || fail "the joiner made sockets: $sockets"
    [ "$(sent)" -eq 0 ] || fail "the joiner sent $(sent) packets to the host"
    ! gone "$GAME_PID_j" || fail "the joiner ended: $(cat "$WORK/j.err")"
}

# band_steady: two looks at the joiner's status line a quarter of a second apart agree, and the
# last is in $WORK/band-now.png.
band_steady() {
    screenshot "$display_b" "$window_j" "$WORK/band-before.png"
    sleep 0.25
    screenshot "$display_b" "$window_j" "$WORK/band-now.png"
    [ "$(differing_pixels "$WORK/band-before.png[$BAND]" "$WORK/band-now.png[$BAND]")" -eq 0 ]
}

# settled: the joiner's status line shows all that was typed (band_steady).
settled() { wait_for 5 "the joiner's status line to settle" band_steady; }

# enter_refused: once the field shows what was typed, Enter changes the status line, which
# then says what is wrong, and the joiner has tried to connect nowhere.
enter_refused() {
    settled
    DISPLAY=$display_b xdotool key Return
    wait_for 5 "the joiner to answer Enter" region_covered "$display_b" "$window_j" "$BAND" \
        "$WORK/band-now.png" 5
    untouched
}

# erase COUNT: BackSpace, COUNT times, a frame each.
erase() {
    local i
    for ((i = 0; i < $1; i++)); do tap "$display_b" BackSpace; done
}

paste_invite() {
    printf '%s' "ostrelvale://$net.1:4567" |
        DISPLAY=$display_b xclip -quiet -i -selection clipboard >"$WORK/xclip.out" 2>&1 &
    PIDS+=($!)
    wait_for 5 "the invite on the joiner's clipboard" clipboard_holds "ostrelvale://$net.1:4567"
    DISPLAY=$display_b xdotool key ctrl+v
    DISPLAY=$display_b xdotool key Return
}
clipboard_holds() {
    [ "$(DISPLAY=$display_b timeout 2 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]
}

type_mended() {
    settled
    cp "$WORK/band-now.png" "$WORK/asking.png"
    # S would serve, C connect and A stop, were the field not there to take them: each is looked
    # at alone, as A would end what S began.
    for key in s c a; do
        type_in "$key"
        wait_for 5 "${key^^} in the field" region_covered "$display_b" "$window_j" "$BAND" \
            "$WORK/band-now.png" 5
        settled
        untouched
    done
    erase 3
    wait_for 5 "the field empty again" region_is "$display_b" "$window_j" "$BAND" "$WORK/asking.png"
    type_in "$net.1:99999"
    enter_refused
    erase 5
    type_in 4567
    DISPLAY=$display_b xdotool key Return
}

type_name() {
    type_in "$HOST_NAME"
    DISPLAY=$display_b xdotool key Return
}

# play_row NAME FUNCTION: a host h waits on a (display_a), a joiner j asks for the address on b
# (display_b), given by FUNCTION; j connects and sees h's hero walk. Both are closed after.
play_row() {
    echo "--- $1"
    start_game_in "$ns_a" h "$display_a" "$dir" --serve --internet
    find_window window_h "$display_a"
    wait_for 10 "h listening on port 4567" listening_in "$ns_a"
    ip netns exec "$ns_b" nft reset counter ip watch sent >/dev/null
    start_game_in "$ns_b" j "$display_b" "$dir" --join --internet
    find_window window_j "$display_b"
    wait_start_screen "$display_b" "$window_j" " on j"
    untouched
    "$2"
    wait_for 10 "j connected to h" connected_to "$ns_b" "$net.1"
    sees_walk "$display_a" Right j "11 51 "
    close_window "$display_b" "$window_j" "$GAME_PID_j"
    close_window "$display_a" "$window_h" "$GAME_PID_h"
    mkdir "$WORK/$1"
    mv "$WORK"/h.* "$WORK"/j.* "$WORK/$1/"
    echo "$1: passed"
}

played=0
for row in "${ROWS[@]}"; do
    read -r name function <<<"$row"
    [ $# -eq 0 ] || [[ " $* " == *" $name "* ]] || continue
    play_row "$name" "$function"
    played=$((played + 1))
done
[ "$played" -gt 0 ] || fail "no row named $*"
echo "PASS: $played rows"
