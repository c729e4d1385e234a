#!/usr/bin/env bash
# The installed game started from a working directory of its own, whose ressources/ is empty:
# it passes that over and finds the resources installed beside it, so the window shows the start screen with the
# hero, and a close request ends it with status 0. With a picture gone from the installed
# folder it says which file it could not load from where, and still runs and closes cleanly.
# $1 says how it is installed: "cmake" with cmake --install into a prefix (bin/,
# share/ostrelvale/), "deb" by unpacking the Debian package into a scratch root (games/,
# share/games/ostrelvale/, the font a link into fonts-dejavu-core).
how=${1:?cmake or deb}
here=$(dirname "$0")
# The program and its folder are known once installed into the work folder, below.
GAME=installed-below RESOURCES=installed-below
. "$here/../e2e/lib.sh"
: "${BUILD_DIR:?}"

case $how in
cmake)
    cmake --install "$BUILD_DIR" --prefix "$WORK/prefix" >"$WORK/install.out" ||
        fail "cmake --install failed"
    GAME=$WORK/prefix/bin/ostrelvale
    data=$WORK/prefix/share/ostrelvale
    ;;
deb)
    . "$here/lib.sh"
    the_package deb
    dpkg-deb -x "$deb" "$WORK/root" || fail "cannot unpack $deb"
    # The font the package links to, as its dependency fonts-dejavu-core installs it.
    font=/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf
    mkdir -p "$WORK/root$(dirname "$font")"
    cp "$font" "$WORK/root$font"
    GAME=$WORK/root/usr/games/ostrelvale
    data=$WORK/root/usr/share/games/ostrelvale
    ;;
*) fail "unknown way of installing: $how" ;;
esac
RESOURCES=$(realpath -e "$data/$RESOURCE_FOLDER") || fail "no installed resources in $data"
[ -x "$GAME" ] || fail "no program at $GAME"
start_screen=$WORK/start_screen.png
cp "$RESOURCES/$START_SCREEN" "$start_screen" || fail "no start screen in $RESOURCES"

# shows_start_screen WINDOW: the window is the start screen but for the hero, who stands at
# its start place (the camera of the start screen never moves, so screen pixels are map
# pixels; a hero frame covers fewer than 1000 pixels).
shows_start_screen() {
    screenshot "$display" "$1" "$WORK/shot.png" || return 1
    [ "$(differing_pixels "$WORK/shot.png" "$start_screen")" -lt 1000 ] || return 1
    convert "$WORK/shot.png" -crop 40x40+300+220 +repage "$WORK/shot-hero.png"
    convert "$start_screen" -crop 40x40+300+220 +repage "$WORK/map-hero.png"
    [ "$(differing_pixels "$WORK/shot-hero.png" "$WORK/map-hero.png")" -gt 100 ]
}

start_display display
elsewhere=$(mktemp -d "$WORK/elsewhere.XXXX")
mkdir "$elsewhere/$RESOURCE_FOLDER"
start_game game "$display" "$elsewhere"
find_window window "$display"
wait_for 30 "the start screen with the hero" shows_start_screen "$window"
close_window "$display" "$window" "$GAME_PID_game"
! grep -q 'cannot load' "$WORK/game.err" || fail "a resource did not load"

# Without its start screen the game says which file it missed in which folder, in one line.
rm "$RESOURCES/$START_SCREEN"
start_game missing "$display" "$elsewhere"
find_window window "$display"
line="Ostrelvale: cannot load $RESOURCES/$START_SCREEN: no such file"
wait_for 30 "a line saying '$line'" grep -qxF "$line" "$WORK/missing.err"
[ "$(grep -c "$START_SCREEN" "$WORK/missing.err")" -eq 1 ] || fail "more than the one line"
close_window "$display" "$window" "$GAME_PID_missing"
echo PASS
