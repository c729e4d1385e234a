#!/usr/bin/env bash
# The music plays once to its end and is never restarted. A 1.5-second song stands in for the
# real one, and OpenAL Soft writes what it plays to a wave file.
. "$(dirname "$0")/lib.sh"

work_dir dir
"$AUDIO_PROBE" tone "$dir/ressources/song.ogg" 1.5
printf '[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = %s\n' "$WORK/out.wav" >"$WORK/alsoft.conf"

start_display display
start_game game "$display" "$dir"
find_window window "$display"
sleep 5
close_window "$display" "$window" "$GAME_PID_game"

read -r first last total < <("$AUDIO_PROBE" loud "$WORK/out.wav")
echo "audible from $first s to $last s of $total s"
awk -v f="$first" -v l="$last" -v t="$total" \
    'BEGIN { exit !(f >= 0 && f < 1.5 && l - f > 1.2 && l - f < 1.8 && t - l > 2) }' ||
    fail "the song did not play exactly once"
echo PASS
