#!/usr/bin/env bash
# Without its resource files the game still runs and closes cleanly; without a display it
# says so and fails instead of crashing.
. "$(dirname "$0")/lib.sh"

message=$(cd "$WORK" && env -u DISPLAY "$GAME" 2>&1) && fail "ran without a display"
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || fail "expected one line, got: $message"
printf '%s' "$message" | grep -q DISPLAY || fail "the message does not name DISPLAY: $message"

start_display display
dir=$(mktemp -d "$WORK/empty.XXXX")
open_copy game
hold "$display" Right 0.5
# The game still answers: its window is there, and it handles the close request after the key
# and ends with status 0.
DISPLAY=$display xwininfo -id "$window" >/dev/null 2>&1 || fail "the window is gone after a key"
close_window "$display" "$window" "$GAME_PID_game"
echo PASS
