#!/usr/bin/env bash
# Spoiled resource files that used to crash, hang or balloon the game (a folder or a FIFO as the
# song, a FLAC or WAV file under its name, an Ogg file declaring an absurd rate, a JPEG or a
# PNG declaring 16384 x 16384 under a picture's name, ...) are refused, each with one line of
# ours naming it; the libraries never see them, and the game runs and closes cleanly. Pictures
# whose data inflates to 48 GiB past their 4096 x 4096 rows are refused without inflating it:
# inflating it all would keep the window from showing within the time limit.
. "$(dirname "$0")/lib.sh"
: "${SPOIL:?}"

start_display display

# run_spoiled NAME FILE|KIND|REASON...: one run of the game with those files spoiled.
run_spoiled() {
    local name=$1 dir entry file kind reason pid
    shift
    work_dir dir
    for entry in "$@"; do
        IFS='|' read -r file kind reason <<<"$entry"
        rm -rf "${dir:?}/$RESOURCE_FOLDER/$file"
        "$SPOIL" "$kind" "$dir/$RESOURCE_FOLDER/$file" || fail "could not make a $kind file"
    done
    open_copy "$name"
    pid_var="GAME_PID_$name"
    pid=${!pid_var}
    hold "$display" Right 0.5
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "$name: the game stopped"
    close_window "$display" "$window" "$pid"

    for entry in "$@"; do
        IFS='|' read -r file kind reason <<<"$entry"
        grep -qxF "Ostrelvale: cannot load $(realpath "$dir")/$RESOURCE_FOLDER/$file: $reason" "$WORK/$name.err" ||
            fail "$name: no refusal of $file as $kind"
    done
    # Nothing else speaks of the resources: no library saw the spoiled files.
    if grep -F "$RESOURCE_FOLDER/" "$WORK/$name.err" | grep -v '^Ostrelvale: cannot load '; then
        fail "$name: a library complained"
    fi
    [ "$(grep -c '^Ostrelvale: cannot load ' "$WORK/$name.err")" -eq $# ] ||
        fail "$name: expected $# refusals"
    echo "$name: $# files refused"
}

run_spoiled folder \
    "song.ogg|folder|a folder, not a file; the game plays without music" \
    "start_screen.png|jpeg|not a PNG file" \
    "home.png|huge-png|a PNG file declaring 16384 x 16384 pixels, more than 4096 x 4096"
run_spoiled flac \
    "song.ogg|flac-signature|not an Ogg file; the game plays without music" \
    "tebrin.png|truncated-png|a truncated PNG file (it does not end with its IEND chunk)"
run_spoiled wav \
    "song.ogg|wav-no-format|not an Ogg file; the game plays without music" \
    "calvessa.png|random|not a PNG file"
run_spoiled rate \
    "song.ogg|ogg-absurd-rate|an Ogg Vorbis file declaring 1 channel at 4294967280 Hz (the game plays 1 to 8 channels at 8000 to 192000 Hz); the game plays without music" \
    "console.png|empty|an empty file"
run_spoiled inflating \
    "home.png|png-bomb-4096|a PNG file whose image data holds more than its declared picture" \
    "tebrin.png|png-bomb-4096|a PNG file whose image data holds more than its declared picture"
run_spoiled fifo \
    "song.ogg|fifo|not a regular file; the game plays without music" \
    "home.png|folder|a folder, not a file"
echo PASS
