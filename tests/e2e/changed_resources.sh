#!/usr/bin/env bash
# The font and the song are read once, at their loading: truncating the font and overwriting the
# song with zeros on disk, while the console shows and the song plays, reaches nothing in the
# game. The font used to be read from its file as new glyphs were drawn (the next new console
# line crashed the game) and the song streamed from its file. The game goes on, draws the new
# lines and closes with status 0.
. "$(dirname "$0")/lib.sh"

display_and_dir
folder=$dir/$RESOURCE_FOLDER
home_view
# OpenAL Soft writes what it plays to a wave file, so the song really streams.
printf '[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = %s\n' "$WORK/out.wav" >"$WORK/alsoft.conf"
sound_grows() { [ "$(stat -c %s "$WORK/out.wav" 2>/dev/null || echo 0)" -gt "$1" ]; }

open_copy game
# The network door: right to the wall, then down onto the strip; the console shows.
network_door
wait_for 10 "the song playing" sound_grows 0

: >"$folder/$FONT"
dd if=/dev/zero of="$folder/$SONG" bs=4096 count=$(($(stat -c %s "$folder/$SONG") / 4096)) \
    conv=notrunc status=none
played=$(stat -c %s "$WORK/out.wav")

# Lines the console has not drawn yet need glyphs it has not drawn yet.
for key in c a; do
    screenshot "$display" "$window" "$WORK/before-$key.png"
    tap "$display" "$key"
    wait_for 10 "the console's line after ${key^^}" \
        region_covered "$display" "$window" 640x28+0+0 "$WORK/before-$key.png"
done
hold "$display" Left 0.5
wait_for 10 "the song streaming on" sound_grows "$played"
close_window "$display" "$window" "$GAME_PID_game"
echo PASS
