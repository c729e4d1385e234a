#!/usr/bin/env bash
# A font that cannot be loaded is said on standard error at start-up, once, although the
# console, its other user, never opens: the status line, which has no text to show without it,
# cannot say it.
. "$(dirname "$0")/lib.sh"

display_and_dir
echo "not a font" >"$dir/$RESOURCE_FOLDER/$FONT"
open_copy game
font_lines() { grep -c "cannot load .*$FONT" "$WORK/game.err" || true; }
said_once() { [ "$(font_lines)" -eq 1 ]; }
wait_for 10 "the font's refusal on standard error" said_once
wait_start_screen "$display" "$window"
hold_until "$display" Right 20 "the hero walking" hero_at 260x48+340+216
close_window "$display" "$window" "$GAME_PID_game"
said_once || fail "the font was said $(font_lines) times"
echo PASS
