#!/usr/bin/env bash
# The invite, as two players far apart pass it: the host at home waits with --serve --internet
# behind Debian's miniupnpd, and once the router opened port 4567, Ctrl+C in its window puts the
# invite ostrelvale://PUBLIC:4567 on the clipboard, read back here with xclip. The other player
# outside opens that link, exactly as copied, with xdg-open: the desktop entry, installed for a
# scratch user, takes the link's scheme and starts the game with it, which joins the host.
# Every chunk between them is held for 150 ms each way (delay_relay), and both copies play at
# their own pace: each hero walks as far in two seconds as a hero walked alone before the
# invite, in the same run, four fifths at least, and each window shows the other's hero walk.
#
# Where the relay sits: the link must stay as copied, so the joiner connects to the router's
# outer address itself. The relay runs in the outside namespace, on loopback, and that
# namespace's own nat table turns the joiner's connection to PUBLIC:4567 into one to the relay;
# the relay, set apart by a group of its own that the rule lets by, connects on to PUBLIC:4567,
# through the router's forwarding as any far player's connection goes.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/router_lib.sh"
: "${DESKTOP_ENTRY:?}"

RELAY_GROUP=4567
LINK="ostrelvale://$OUTER_NET.1:4567"

router_test display_o
start_router upnp

# The copy that xdg-open starts is no child of this script: whatever is left in the outside
# namespace ends before the namespaces go.
end_outside() {
    local pid
    for pid in $(ip netns pids "$ns_outside" 2>/dev/null); do
        kill -KILL "$pid" 2>/dev/null || true
    done
}
trap 'end_outside; cleanup' EXIT

# clipboard_is DISPLAY TEXT: the clipboard selection on DISPLAY holds TEXT.
clipboard_is() {
    [ "$(DISPLAY=$1 timeout 2 xclip -o -selection clipboard 2>/dev/null)" = "$2" ]
}

# colour_is DISPLAY WINDOW COLOUR X: the figure of COLOUR stands in the row at X, give or take
# two pixels.
colour_is() {
    local x
    x=$(colour_centre "$1" "$2" "$3") && [ -n "$x" ] &&
        [ "$x" -ge $(($4 - 2)) ] && [ "$x" -le $(($4 + 2)) ]
}

# Alone first: the other player's hero walks right for two seconds, before any invite.
start_game_in "$ns_outside" alone "$display_o" "$dir"
find_window window_alone "$display_o"
wait_start_screen "$display_o" "$window_alone" " alone"
walk_alone start_x solo_x "$display_o" "$window_alone" the
solo=$((solo_x - start_x))
close_window "$display_o" "$window_alone" "$GAME_PID_alone"

# The host waits at home until the router opened the port.
serve_from_home h "$display_h"
said_within 5 h "$OPENED"

# Ctrl+C copies the invite, which nothing held before.
! clipboard_is "$display_h" "$LINK" || fail "the clipboard held the invite before Ctrl+C"
DISPLAY=$display_h xdotool key ctrl+c
wait_for 5 "the invite $LINK on h's clipboard" clipboard_is "$display_h" "$LINK"
link=$(DISPLAY=$display_h timeout 2 xclip -o -selection clipboard)
echo "h copied the invite $link"

# A user's desktop that knows only the game: its entry, the scheme's handler once the desktop
# database is made, and the game on the user's PATH. No browser stands in if that fails.
user=$WORK/user
mkdir -p "$user/bin" "$user/config" "$user/share/applications" "$user/system"
ln -s "$GAME" "$user/bin/ostrelvale"
cp "$DESKTOP_ENTRY" "$user/share/applications/ostrelvale.desktop"
applications=$user/share/applications
update-desktop-database "$applications" || fail "update-desktop-database failed"
grep -qx 'x-scheme-handler/ostrelvale=ostrelvale.desktop;' "$applications/mimeinfo.cache" ||
    fail "the desktop database: $(cat "$applications/mimeinfo.cache")"

# Far apart: outside, the relay holds every chunk for 150 ms, and the joiner's connection to
# the router's outer address goes to it.
ip netns exec "$ns_outside" nft -f - <<EOF || fail "could not turn the joiner to the relay"
table ip far {
    chain output {
        type nat hook output priority -100; policy accept;
        meta skgid $RELAY_GROUP accept
        ip daddr $OUTER_NET.1 tcp dport 4567 redirect to :$RELAY_PORT
    }
}
EOF
start_relay "$OUTER_NET.1" ip netns exec "$ns_outside" setpriv --regid "$RELAY_GROUP" --clear-groups

# The other player opens the link as copied.
(cd "$dir" && exec ip netns exec "$ns_outside" env -i PATH="$user/bin:/usr/bin:/bin" \
    HOME="$user" DISPLAY="$display_o" ALSOFT_CONF="$ALSOFT_CONF" XDG_DATA_HOME="$user/share" \
    XDG_DATA_DIRS="$user/system" XDG_CONFIG_HOME="$user/config" XDG_CONFIG_DIRS="$user/system" \
    BROWSER=false xdg-open "$link" >"$WORK/o.out" 2>"$WORK/o.err") &
opener=$!
PIDS+=("$opener")

# the_game_outside: the game runs in the outside namespace, its pid into game_o.
the_game_outside() {
    local pid
    for pid in $(ip netns pids "$ns_outside"); do
        [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$GAME")" ] &&
            game_o=$pid && return 0
    done
    return 1
}
wait_for 10 "xdg-open to start the game outside" the_game_outside
PIDS+=("$game_o")
args=$(tr '\0' ' ' <"/proc/$game_o/cmdline")
[ "$args" = "$user/bin/ostrelvale $LINK " ] || fail "xdg-open started: $args"
find_window window_o "$display_o"

# joined_through_relay: the game outside holds a connection to the router's outer address, and
# the relay the other end of it.
joined_through_relay() {
    ip netns exec "$ns_outside" ss -Htnp state established "dst $OUTER_NET.1:4567" |
        grep -q "pid=$game_o," &&
        ip netns exec "$ns_outside" ss -Htn state established "src 127.0.0.1:$RELAY_PORT" |
        grep -q .
}
wait_for 15 "o joined h through the relay" joined_through_relay
ip netns exec "$ns_home" ss -Htn state established "sport = :4567" | grep -q "$OUTER_NET.2:" ||
    fail "h plays with no one outside"
# Both heroes start where the hero stood alone, one over the other: o shows h's there.
wait_for 10 "h's hero where it starts, on o" \
    colour_is "$display_o" "$window_o" "$COMPANION_DRESS" "$start_x"

# walks_far NAME OTHER KEY STATES FROM: NAME's hero (display_NAME, window_NAME), standing at FROM
# in the row, walks for two seconds with KEY (Left or Right) as far as the hero walked alone,
# four fifths at least; OTHER's trace then ends with STATES, that hero walking and standing,
# and OTHER's window shows it where NAME's does.
walks_far() {
    local display="display_$1" window="window_$1"
    local other_display="display_$2" other_window="window_$2"
    local after seen walked
    hold "${!display}" "$3" 2
    steady_colour after "${!display}" "${!window}" "$HERO_TUNIC"
    walked=$((after - $5))
    [ "$3" = Right ] || walked=$((-walked))
    echo "alone, the hero walked $solo pixels in two seconds; far apart, $1's walked $walked"
    [ $((walked * 5)) -ge $((solo * 4)) ] ||
        fail "far apart, $1's hero walked $walked of $solo pixels"
    within 10 trace_ends "$2" "$4" || fail "$2 saw: $(cat "$WORK/$2.out")"
    steady_colour seen "${!other_display}" "${!other_window}" "$COMPANION_DRESS"
    [ "$seen" -ge $((after - 8)) ] && [ "$seen" -le $((after + 8)) ] ||
        fail "$2 shows $1's hero at $seen, $1 at $after"
}
# o's hero walks left from the start, then h's right from it, which o's left free.
walks_far o h Left "12 52 " "$start_x"
steady_colour h_x "$display_h" "$window_h" "$HERO_TUNIC"
walks_far h o Right "11 51 " "$h_x"

# xdg-open waits for the game it started and ends with status 0 only when the game did.
close_window "$display_o" "$window_o" "$opener"
close_window "$display_h" "$window_h" "$GAME_PID_h"
echo PASS
