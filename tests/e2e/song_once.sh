#!/usr/bin/env bash
# The music plays once to its end and is never restarted. A 1.5-second song stands in for the
# real one, and OpenAL Soft writes what it plays to a wave file.
. "$(dirname "$0")/lib.sh"

display_and_dir
"$AUDIO_PROBE" tone "$dir/$RESOURCE_FOLDER/$SONG" 1.5
printf '[general]\ndrivers = wave\nsample-type = int16\n[wave]\nfile = %s\n' "$WORK/out.wav" >"$WORK/alsoft.conf"
open_copy game

# wave_holds FILE SECONDS: the wave file holds more than SECONDS of sound. Its header gives the
# bytes per second, but its sizes only once the file is closed, so count the bytes; the header
# itself is well under 1 ms of sound.
wave_holds() {
    local rate
    rate=$(od -A n -t u4 -j 28 -N 4 "$1" 2>/dev/null) && [ -n "$rate" ] &&
        awk -v bytes="$(stat -c %s "$1")" -v rate="$rate" -v s="$2" \
            'BEGIN { exit !(bytes / rate > s) }'
}
# The check below allows the song to start as late as 1.5 s and to last up to 1.8 s, then
# wants 2 s of silence after it.
wait_for 20 "5.5 s of sound in the wave file" wave_holds "$WORK/out.wav" 5.5
close_window "$display" "$window" "$GAME_PID_game"

read -r first last total < <("$AUDIO_PROBE" loud "$WORK/out.wav")
echo "audible from $first s to $last s of $total s"
awk -v f="$first" -v l="$last" -v t="$total" \
    'BEGIN { exit !(f >= 0 && f < 1.5 && l - f > 1.2 && l - f < 1.8 && t - l > 2) }' ||
    fail "the song did not play exactly once"
echo PASS
