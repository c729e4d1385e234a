# Shared steps of the Windows game's end-to-end tests: the zip unpacked into the test's work
# folder and run under Wine by the steps of tests/e2e/lib.sh, as a player who was sent the zip
# runs it. Expects WINDOWS_ZIP (the zip), WINE (Wine's loader), WINE_TEMPLATE (a Windows folder
# of Wine's, made once) and what tests/e2e/lib.sh expects of the Linux build.
# Where the Windows build was not made (./test.sh makes it), the tests are skipped.
if [ ! -f "${WINDOWS_ZIP:-}" ] || [ ! -x "${WINE:-}" ] || [ ! -d "${WINE_TEMPLATE:-}" ]; then
    echo "SKIP: no Windows zip, Wine or Wine's folder (WINDOWS_ZIP, WINE, WINE_TEMPLATE)"
    exit 77
fi
# Kept as they came: the script runs again from its start in a network of its own.
export LINUX_GAME=${LINUX_GAME:-$GAME} LINUX_RESOURCES=${LINUX_RESOURCES:-$RESOURCES}
# start_game and the other steps start the Windows game through Wine.
GAME=$(dirname "${BASH_SOURCE[0]}")/wine_game.sh
. "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

# Each test has a Windows folder of its own, copied from the template: Wine's server, which
# makes the sockets of its programs, then runs in the test's own network, and no two tests
# share one. It ends with the test, before the displays.
# Its hundreds of megabytes are linked, not copied: Wine only reads them, but for the registry,
# which it writes anew and which is copied.
export WINEPREFIX=$WORK/wine WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' WINE
cp -al "$WINE_TEMPLATE" "$WINEPREFIX" 2>/dev/null || cp -a "$WINE_TEMPLATE" "$WINEPREFIX" ||
    fail "cannot copy Wine's folder $WINE_TEMPLATE"
for registry in "$WINEPREFIX"/*.reg; do
    cp --remove-destination "$WINE_TEMPLATE/${registry##*/}" "$registry" ||
        fail "cannot copy Wine's registry $registry"
done
# end_wine: ends the test's Wine server and every program of it, and returns once it has gone.
# The server makes every socket of its programs in the network namespace that the first Windows
# copy started it in: one left running from a game in other namespaces would give the next
# Windows copy, in namespaces of its own, sockets in the old ones, which reach no one. A test
# that plays again in new namespaces ends it first.
end_wine() { timeout 20 "${WINE%/*}/wineserver64" -k 2>/dev/null || true; }
windows_cleanup() {
    end_wine
    cleanup
}
trap windows_cleanup EXIT

# There is no sound card here: Wine's ALSA driver plays to ALSA's null device, which takes
# every sample, unless a test takes the device away (no_sound_card).
echo 'pcm.!default { type null }' >"$WORK/alsa.conf"
export ALSA_CONFIG_PATH=$WORK/alsa.conf
# no_sound_card: from now on Wine finds no sound output at all.
no_sound_card() { export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winealsa.drv="; }

# The game as the zip holds it, unpacked; the copies' working folders get its resources.
WINDOWS_DIR=$WORK/zip
mkdir "$WINDOWS_DIR" && (cd "$WINDOWS_DIR" && cmake -E tar xf "$WINDOWS_ZIP") ||
    fail "cannot unpack $WINDOWS_ZIP"
export WINDOWS_GAME=$WINDOWS_DIR/ostrelvale.exe
RESOURCES=$WINDOWS_DIR/$RESOURCE_FOLDER
[ -f "$WINDOWS_GAME" ] && [ -d "$RESOURCES" ] || fail "the zip holds no game or no resources"

# start_linux_game_in NS NAME DISPLAY DIR [ARGUMENT...]: start_game_in for the Linux build.
start_linux_game_in() {
    local saved=$GAME
    GAME=$LINUX_GAME
    start_game_in "$@"
    GAME=$saved
}
