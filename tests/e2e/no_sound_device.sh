#!/usr/bin/env bash
# Without a sound device the game says once that it plays without music and goes on: standard
# error holds at most two lines over five seconds (ours, and the window library's notice that
# Xvfb has no vertical sync), the hero walks, and a close ends the game with status 0. OpenAL
# Soft is sent to outputs that cannot be opened: its wave writer aimed into a folder that does
# not exist, whose reason the line carries whole, and a driver it does not have, which gives
# none.
. "$(dirname "$0")/lib.sh"

outputs=(wave none)
# How the library's reason starts and ends in the line: from its error mark to the file named
# and why it cannot be opened.
declare -A reason_start=([wave]=" (AL lib: (EE) " [none]="")
declare -A reason_end=([wave]="'$WORK/missing/out.wav': No such file or directory)" [none]="")
declare -A display window
game_dir
printf '[general]\ndrivers = wave\n[wave]\nfile = %s\n' "$WORK/missing/out.wav" >"$WORK/wave.conf"
printf '[general]\ndrivers = no-such-driver\n' >"$WORK/none.conf"
for output in "${outputs[@]}"; do
    start_display "display[$output]"
    ALSOFT_CONF=$WORK/$output.conf start_game "$output" "${display[$output]}" "$dir"
done
begun=${EPOCHREALTIME/./}

for output in "${outputs[@]}"; do
    find_window "window[$output]" "${display[$output]}"
    wait_start_screen "${display[$output]}" "${window[$output]}" " ($output)"
    hold_until "${display[$output]}" Right 20 "the hero walking ($output)" \
        region_is "${display[$output]}" "${window[$output]}" 40x40+300+220 "$start"
done

# Without the check the library's lines come by thousands a second: five seconds show them.
sleep "$(awk -v now="${EPOCHREALTIME/./}" -v begun="$begun" \
    'BEGIN { left = 5 - (now - begun) / 1e6; print (left > 0 ? left : 0) }')"
for output in "${outputs[@]}"; do
    err=$WORK/$output.err
    [ "$(wc -l <"$err")" -le 2 ] ||
        fail "$output: $(wc -l <"$err") lines on standard error, from: $(head -n 5 "$err")"
    line=$(grep "; the game plays without music$" "$err") ||
        fail "$output: no line saying the game plays without music: $(cat "$err")"
    begins="Ostrelvale: no sound device can be opened${reason_start[$output]}"
    ends="${reason_end[$output]}; the game plays without music"
    [[ $line == "$begins"*"$ends" ]] || fail "$output: the library's reason is not whole in: $line"
    pid=GAME_PID_$output
    close_window "${display[$output]}" "${window[$output]}" "${!pid}"
done
echo PASS
