#!/usr/bin/env bash
# --pair under Wine: the Windows game starts its second copy as a Windows process of the same
# program, and two windows titled Ostrelvale open side by side on a screen of 1600. The arrow
# keys walk the first window's hero and I, J, K, L the second's, whichever window is in front,
# and each window shows the other's hero walk where it walks: the copies play over loopback.
# Closing both windows ends both copies with status 0.
. "$(dirname "$0")/lib.sh"

start_display display 1600x900
game_dir
# Wine starts a program with a double fork, so the second copy is no child of the first: a
# reaper that the copies' orphans fall to (PR_SET_CHILD_SUBREAPER) starts the first copy and
# logs "PID STATUS SIGNAL" for every process of theirs that ends.
ended=$WORK/ended.log
cat >"$WORK/reaping_game.sh" <<EOF
#!/usr/bin/env bash
exec perl -e 'require "syscall.ph";
    syscall(&SYS_prctl, 36, 1, 0, 0, 0) == 0 or die "no subreaper: \$!\n";
    my \$first = fork() // die "no fork: \$!\n";
    exec(@ARGV[1 .. \$#ARGV]) or die "no game: \$!\n" unless \$first;
    open(my \$log, ">>", \$ARGV[0]) or die "\$!\n";
    \$log->autoflush(1);
    print \$log "first \$first\n";
    while ((my \$pid = wait()) > 0) { print \$log "\$pid ", \$? >> 8, " ", \$? & 127, "\n"; }' \
    "$ended" "$GAME" "\$@"
EOF
chmod +x "$WORK/reaping_game.sh"
GAME=$WORK/reaping_game.sh start_game pair "$display" "$dir" --pair
reaper=$GAME_PID_pair

# The first copy is the reaper's child; the second is a Windows process of this test's Wine,
# handed to the reaper, whose command line Wine begins with the game's Windows name. The reaper
# logs the first copy's pid as "first PID".
windows_game='Z:'${WINDOWS_GAME//\//\\}
copies() {
    local pid name
    first=$(sed -n 's/^first //p' "$ended" 2>/dev/null)
    second=
    for pid in $(pgrep -P "$reaper"); do
        name=$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/cmdline" | head -n 1) || continue
        [ "$pid" != "$first" ] && [ "$name" = "$windows_game" ] && second=$pid
    done
    [ -n "$first" ] && [ -n "$second" ]
}
wait_for 20 "the second copy" copies
[ "$(readlink "/proc/$second/exe")" = "$(readlink -f "$WINE")" ] ||
    fail "the second copy runs $(readlink "/proc/$second/exe"), not Wine's $WINE"
tr '\0' '\n' <"/proc/$second/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" ||
    fail "the second copy is not of this test's Windows folder"
echo "second copy: $(tr '\0' ' ' <"/proc/$second/cmdline")"

# side_by_side: two windows, the first copy's on the left half (window_first), the second's on
# the right (window_second). Wine may map a window before it moves it to its place.
side_by_side() {
    local id x ids
    ids=$(DISPLAY=$display xdotool search --name '^Ostrelvale$') || return 1
    [ "$(wc -w <<<"$ids")" -eq 2 ] || return 1
    window_first='' window_second=''
    for id in $ids; do
        x=$(DISPLAY=$display xdotool getwindowgeometry --shell "$id" | sed -n 's/^X=//p')
        if [ "${x:-0}" -lt 800 ]; then window_first=$id; else window_second=$id; fi
    done
    [ -n "$window_first" ] && [ -n "$window_second" ]
}
wait_for 30 "two windows side by side" side_by_side
for window in "$window_first" "$window_second"; do
    wait_start_screen "$display" "$window"
done
wait_for 10 "the first window in front" focus "$display" "$window_first"

# walks KEY WALKER WATCHER DIRECTION SECONDS: holding KEY for SECONDS walks WALKER's hero more
# than 20 pixels in DIRECTION (1 right, -1 left), as WATCHER shows it, and WALKER shows it where WATCHER does; the
# other hero, as WALKER shows it, stays. The companion is drawn over the hero, so where both
# stand at one place only the companion is seen.
walks() {
    local key=$1 walker=$2 watcher=$3 direction=$4 seconds=$5 before other seen own other_now
    steady_colour before "$display" "$watcher" "$COMPANION_DRESS"
    steady_colour other "$display" "$walker" "$COMPANION_DRESS"
    hold "$display" "$key" "$seconds"
    steady_colour seen "$display" "$watcher" "$COMPANION_DRESS"
    [ $(((seen - before) * direction)) -gt 20 ] || fail "$key: the hero went from $before to $seen"
    steady_colour own "$display" "$walker" "$HERO_TUNIC"
    [ "$own" -ge $((seen - 2)) ] && [ "$own" -le $((seen + 2)) ] ||
        fail "$key: the hero is at $own in its window, at $seen in the other"
    steady_colour other_now "$display" "$walker" "$COMPANION_DRESS"
    [ "$other_now" = "$other" ] || fail "$key: the other hero moved from $other to $other_now"
}

# Each way and back by half: the heroes never meet again, where one would hide the other.
walks Right "$window_first" "$window_second" 1 1
walks j "$window_second" "$window_first" -1 1
walks Left "$window_first" "$window_second" -1 0.5
walks l "$window_second" "$window_first" 1 0.5

# closes WINDOW PID: asks the window to close; its copy then ends with status 0.
closes() {
    DISPLAY=$display "$SEND_CLOSE" "$1"
    wait_for 10 "copy $2 to end" grep -q "^$2 " "$ended"
    grep -qx "$2 0 0" "$ended" || fail "copy $2 ended as: $(grep "^$2 " "$ended")"
}
closes "$window_first" "$first"
closes "$window_second" "$second"
echo PASS
