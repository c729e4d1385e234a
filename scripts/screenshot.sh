#!/usr/bin/env bash
# Makes docs/screenshot.png and docs/status-line.png for the README: the real game, built as
# play.sh builds it, on its start screen under a virtual display, then waiting for the other
# player after S, its window captured with ImageMagick's import.
. "$(dirname "$0")/setup.sh"

install_missing "${BUILD_PACKAGES[@]}" "${HEADLESS_PACKAGES[@]}"
build play
. "$ROOT/scripts/headless.sh"
scratch=$(mktemp -d)
game=
trap '[ -z "$game" ] || kill "$game" 2>/dev/null; stop_xvfb; rm -rf "$scratch"' EXIT
headless_session "$scratch"

cd "$ROOT/build-play"
./ostrelvale >"$scratch/game.log" 2>&1 &
game=$!
window=$(timeout 20 xdotool search --sync --name '^Ostrelvale$' | head -n 1) ||
    { echo "no game window" >&2; exit 1; }

# The picture is ready when the window is the start screen but for the hero standing on it
# (a hero frame covers fewer than 1000 pixels).
drawn() {
    import -window "$window" "$scratch/shot.png" || return 1
    local differing
    differing=$(compare -metric AE -fuzz 3% "$scratch/shot.png" ressources/start_screen.png \
        null: 2>&1 | cut -d' ' -f1) || true
    [ "$differing" -gt 100 ] && [ "$differing" -lt 1000 ]
}
deadline=$((SECONDS + 30))
until drawn; do
    [ $SECONDS -lt $deadline ] || { echo "the start screen never showed" >&2; exit 1; }
    sleep 0.2
done
mkdir -p "$ROOT/docs"
# No time stamps, so the same picture makes the same file.
convert "$scratch/shot.png" -strip "$ROOT/docs/screenshot.png"
echo "wrote docs/screenshot.png"

# Then the status line while the game waits for the other player: S, and two seconds counted.
xdotool windowfocus "$window"
sleep 0.3
xdotool keydown s
sleep 0.15
xdotool keyup s
sleep 2.5
import -window "$window" "$scratch/waiting.png"
convert "$scratch/waiting.png" -strip "$ROOT/docs/status-line.png"
echo "wrote docs/status-line.png"
