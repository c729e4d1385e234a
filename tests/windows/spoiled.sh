#!/usr/bin/env bash
# Spoiled resource files are refused by the Windows game with the Linux build's lines, each
# naming its file by its Windows name (drive Z:, backslashes): a picture, the song and the font,
# each refused for a reason of its own. Both games run on, and a close ends each with status 0.
. "$(dirname "$0")/lib.sh"
: "${SPOIL:?}"

# The spoiled files: FILE|KIND|REASON, the reason as both games give it.
spoiled=("$START_SCREEN|huge-png|a PNG file declaring 16384 x 16384 pixels, more than 4096 x 4096"
         "$SONG|ogg-absurd-rate|an Ogg Vorbis file declaring 1 channel at 4294967280 Hz (the game plays 1 to 8 channels at 8000 to 192000 Hz); the game plays without music"
         "$FONT|png|not a TrueType or OpenType font")

start_display display_linux
start_display display
work_dir dir
for entry in "${spoiled[@]}"; do
    IFS='|' read -r file kind reason <<<"$entry"
    rm -rf "${dir:?}/$RESOURCE_FOLDER/$file"
    "$SPOIL" "$kind" "$dir/$RESOURCE_FOLDER/$file" || fail "could not make a $kind file"
done
start_linux_game_in "" linux "$display_linux" "$dir"
start_game windows "$display" "$dir"
find_window window_linux "$display_linux"
find_window window "$display"

# windows_name PATH: the Windows name of a path of this computer, as Wine shows it.
windows_name() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }
folder=$(realpath "$dir")/$RESOURCE_FOLDER
# refusals NAME: NAME's lines of refusal, in the order said.
refusals() { grep '^Ostrelvale: cannot load ' "$WORK/$1.err" || true; }
# expected NAME: the lines of refusal NAME must say, sorted; the Windows game names the files by
# their Windows names.
expected() {
    local path
    for entry in "${spoiled[@]}"; do
        IFS='|' read -r file kind reason <<<"$entry"
        path=$folder/$file
        [ "$1" = linux ] || path=$(windows_name "$path")
        echo "Ostrelvale: cannot load $path: $reason"
    done | sort
}
# said NAME: NAME has refused each spoiled file in one line of its own.
said() { [ "$(refusals "$1" | sort)" = "$(expected "$1")" ]; }
wait_for 10 "the Linux build's refusals" said linux
wait_for 10 "the Windows game's refusals" said windows
# The same lines in the same order, but for the names; nothing else said, no library saw them.
[ "$(refusals linux)" = "$(refusals windows | tr '\\' / | sed "s|: cannot load Z:|: cannot load |")" ] ||
    fail "the Windows game's refusals come in another order: $(refusals windows)"
[ "$(refusals windows)" = "$(cat "$WORK/windows.err")" ] ||
    fail "the Windows game said more: $(cat "$WORK/windows.err")"

for name in linux windows; do
    window_var=window display_var=display pid_var=GAME_PID_$name
    [ "$name" = windows ] || window_var=window_linux display_var=display_linux
    hold "${!display_var}" Right 0.5
    kill -0 "${!pid_var}" 2>/dev/null || fail "the $name game stopped"
    close_window "${!display_var}" "${!window_var}" "${!pid_var}"
done
echo PASS
