#!/usr/bin/env bash
# The Windows game, from its zip under Wine, plays with the Linux build, each on a computer of
# its own: two network namespaces joined by a cable. Each row of the table below is one game,
# in namespaces of its own made for it and removed after it:
#   HOST JOINER found    the host waits with --serve, the joiner with --join finds it on the
#                        local network by itself;
#   HOST JOINER named    the joiner is given the host's address with --connect;
#   WALKER HOST far      both for internet play (--internet), every chunk between them held for
#                        150 ms each way by a relay (delay_relay): they play at their own pace,
#                        so the walker's hero, joining through the relay, walks as far in two
#                        seconds as it walked alone before they connected, four fifths at least.
# In every row each copy's trace prints the other hero walking and standing, and each window
# shows the other's hero where it walked: to its new place in the row, or (far, the host's) out
# of the row.
#
# Usage: cross_play.sh [ROW...] (every row when none is given; a row is named by its three words
# joined by '-', e.g. windows-linux-found)
. "$(dirname "$0")/lib.sh"

ROWS=(
    "windows linux found"
    "linux windows found"
    "linux windows named"
    "windows linux far"
    "linux windows far"
)

# start_build BUILD NS NAME DISPLAY [ARGUMENT...]: start_game_in for the Windows game or the
# Linux build, in dir.
start_build() {
    local build=$1 ns=$2 name=$3 display=$4
    shift 4
    case $build in
        windows) start_game_in "$ns" "$name" "$display" "$dir" "$@" ;;
        linux) start_linux_game_in "$ns" "$name" "$display" "$dir" "$@" ;;
        *) fail "no build $build" ;;
    esac
}

# colour_near DISPLAY WINDOW COLOUR X: the figure of COLOUR stands in the row at X, give or take
# eight pixels (the two figures' sheets differ a little in where their colours sit).
colour_near() {
    local x
    x=$(colour_centre "$1" "$2" "$3") && [ -n "$x" ] &&
        [ "$x" -ge $(($4 - 8)) ] && [ "$x" -le $(($4 + 8)) ]
}


# walks_seen NAME OTHER KEY STATES FROM: NAME's hero (on display_NAME, window_NAME), standing at
# FROM in the row, walks a second with KEY (Left or Right), at least 60 pixels; OTHER's window
# then shows it there as its companion, and OTHER's trace ends with STATES, that hero walking
# and standing.
walks_seen() {
    local display="display_$1" window="window_$1" other_display="display_$2"
    local other_window="window_$2" from=$5 to walked
    hold "${!display}" "$3" 1
    steady_colour to "${!display}" "${!window}" "$HERO_TUNIC"
    walked=$((to - from))
    [ "$3" = Right ] || walked=$((-walked))
    [ "$walked" -ge 60 ] || fail "$1's hero walked $walked pixels $3 in a second"
    wait_for 10 "$1's hero at $to on $2" \
        colour_near "${!other_display}" "${!other_window}" "$COMPANION_DRESS" "$to"
    within 10 trace_ends "$2" "$4" || fail "$2 saw: $(cat "$WORK/$2.out")"
    echo "$1's hero walked from $from to $to; $2 shows it there and printed $4"
}

# home_game HOST JOINER HOW: the HOST build serves in ns_a (host h, on display_h) and the JOINER
# build joins from ns_b (j, on display_j), finding it (found) or given its address (named);
# j's hero walks right and h's left, each seen by the other.
home_game() {
    local joining=(--join) from
    [ "$3" = found ] || joining+=(--connect "$net.1")
    start_build "$1" "$ns_a" h "$display_h" --serve
    find_window window_h "$display_h"
    wait_for 10 "h waiting" listening_in "$ns_a"
    start_build "$2" "$ns_b" j "$display_j" "${joining[@]}"
    find_window window_j "$display_j"
    wait_for 15 "j connected to h" connected_to "$ns_b" "$net.1"
    # Both heroes start at one place, where the companion hides the hero: j's hero starts where
    # j shows h's.
    steady_colour from "$display_j" "$window_j" "$COMPANION_DRESS"
    walks_seen j h Right "11 51 " "$from"
    steady_colour from "$display_h" "$window_h" "$HERO_TUNIC"
    walks_seen h j Left "12 52 " "$from"
    close_window "$display_j" "$window_j" "$GAME_PID_j"
    close_window "$display_h" "$window_h" "$GAME_PID_h"
}

# far_game WALKER HOST far: the HOST build (h, in ns_b, on display_h) serves after S, and the
# WALKER build (j, in ns_a, on display_j) joins after C through the relay in its own namespace,
# both for internet play. j's hero walks right alone for two seconds, then left for two seconds
# once they play, as far; h's hero steps down out of the row, seen by j.
far_game() {
    local solo start_x solo_x before_x after_x walked
    start_build "$1" "$ns_a" j "$display_j" --internet --connect 127.0.0.1 --port "$RELAY_PORT"
    start_build "$2" "$ns_b" h "$display_h" --internet
    find_window window_j "$display_j"
    find_window window_h "$display_h"
    wait_start_screen "$display_j" "$window_j" " on j"

    # Alone: j's hero walks right for two seconds.
    walk_alone start_x solo_x "$display_j" "$window_j" "j's"
    solo=$((solo_x - start_x))

    start_relay "$net.2" ip netns exec "$ns_a"
    tap "$display_h" s
    tap "$display_j" c
    wait_for 15 "j's hero on h" colour_near "$display_h" "$window_h" "$COMPANION_DRESS" "$solo_x"
    # h's hero steps down out of the row: j sees it leave the row, and prints it walking down.
    hold "$display_h" Down 0.5
    wait_for 10 "h's hero out of the row on j" \
        region_is "$display_j" "$window_j" 60x48+290+216 "$start"
    within 10 trace_ends j "13 53 " || fail "j saw: $(cat "$WORK/j.out")"

    # Together: j's hero walks left for two seconds, as far as it walked alone.
    steady_colour before_x "$display_j" "$window_j" "$HERO_TUNIC"
    hold "$display_j" Left 2
    steady_colour after_x "$display_j" "$window_j" "$HERO_TUNIC"
    walked=$((before_x - after_x))
    echo "alone, j's hero walked $solo pixels in two seconds; far apart, $walked"
    [ $((walked * 5)) -ge $((solo * 4)) ] || fail "far apart, j's hero walked $walked of $solo pixels"
    wait_for 10 "j's hero at $after_x on h" \
        colour_near "$display_h" "$window_h" "$COMPANION_DRESS" "$after_x"
    within 10 trace_ends h "12 52 " || fail "h saw: $(cat "$WORK/h.out")"
    close_window "$display_j" "$window_j" "$GAME_PID_j"
    close_window "$display_h" "$window_h" "$GAME_PID_h"
}

# play_row FIRST SECOND HOW: the row's game on a cable of its own, which goes with the row's
# Wine server once the game is over.
play_row() {
    local began
    began=$(now_ms)
    echo "--- $1 $2 $3"
    make_cable net ns_a ns_b
    case $3 in
        found | named) home_game "$@" ;;
        far) far_game "$@" ;;
    esac
    end_wine
    ip netns del "$ns_a" && ip netns del "$ns_b" || fail "could not remove the cable"
    NETNS_NAMES=()
    echo "$1 $2 $3: passed in $(($(now_ms) - began)) ms"
}

netns_require
start_display display_h
start_display display_j
game_dir
played=0
for row in "${ROWS[@]}"; do
    [ $# -eq 0 ] || [[ " $* " == *" ${row// /-} "* ]] || continue
    # shellcheck disable=SC2086 # a row's words are its columns
    play_row $row
    played=$((played + 1))
done
[ "$played" -gt 0 ] || fail "no row named $*"
echo PASS
