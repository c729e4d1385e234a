#!/usr/bin/env bash
# Standard error, written to by the game and by the libraries under it: with it an unread pipe
# that is already full, the verbose Mesa and OpenAL still never hold up the start, since every
# write to it goes through the game's own writer; and a working folder whose name holds an
# escape sequence and a line end is named escaped, on one line.
. "$(dirname "$0")/lib.sh"

# A full pipe that nobody reads, and libraries that say much.
display_and_dir
unread_pipe "$WORK/game.err" 4096
head -c 4096 /dev/zero >"$WORK/game.err"
LIBGL_DEBUG=verbose ALSOFT_LOGLEVEL=3 open_copy game
wait_start_screen "$display" "$window"
close_window "$display" "$window" "$GAME_PID_game"
stop_xvfb

# A folder named to forge a line and set the terminal's title, with a picture that is refused.
start_display display
dir=$WORK/$'evil\e]0;pwned\a\nOstrelvale: forged'
mkdir "$dir"
cp -r "$RESOURCES" "$dir/$RESOURCE_FOLDER"
echo "not a picture" >"$dir/$RESOURCE_FOLDER/$START_SCREEN"
start_game escaped "$display" "$dir"
find_window window "$display"
wait_for 10 "the refusal on standard error" grep -q "cannot load" "$WORK/escaped.err"
close_window "$display" "$window" "$GAME_PID_escaped"
! grep -q $'\e' "$WORK/escaped.err" || fail "an escape byte reached standard error"
! grep -q "^Ostrelvale: forged" "$WORK/escaped.err" || fail "a forged line on standard error"
grep -qF 'evil\x1b]0;pwned\x07\x0aOstrelvale: forged/' "$WORK/escaped.err" ||
    fail "the folder's name is not shown escaped: $(cat -v "$WORK/escaped.err")"
echo PASS
