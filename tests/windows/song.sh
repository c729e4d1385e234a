#!/usr/bin/env bash
# The Windows game's song under Wine. With ALSA's default device taking the samples, the song
# plays and keeps playing, and nothing is said on standard error; a song of a quarter of a
# second plays once, and then there is silence. With no sound output at all,
# the game says exactly the one line the Linux build says without a sound device, and goes on:
# the hero walks, and a close ends the game with status 0.
. "$(dirname "$0")/lib.sh"
: "${SPOIL:?}"

game_dir
# One display for the Windows copies: they share one Windows desktop, and a window of an ended
# copy is known there only by its display's name for it.
start_display display
start_display display_linux

# The Linux build's line without a sound device: OpenAL Soft sent to a driver it lacks.
printf '[general]\ndrivers = no-such-driver\n' >"$WORK/none.conf"
ALSOFT_CONF=$WORK/none.conf start_linux_game_in "" linux "$display_linux" "$dir"
# ALSA's default device writes what it takes to a wave file, and takes it as the null device
# does. Wine's ALSA driver pulls the samples at the pace of the clock.
wave=$WORK/song.wav
printf 'pcm.!default { type file slave { pcm { type null } } file "%s" format "wav" }\n' \
    "$wave" >"$WORK/wave.conf"
ALSA_CONFIG_PATH=$WORK/wave.conf start_game song "$display" "$dir"

# seconds FILE: how many seconds of sound the wave file holds, by its byte rate (the header's
# sizes come only once the file is closed); 0 while it has no header.
seconds() {
    local rate
    rate=$(od -A n -t u4 -j 28 -N 4 "$1" 2>/dev/null | tr -d ' ')
    [ -n "$rate" ] && [ "$rate" -gt 0 ] || { echo 0; return; }
    awk -v bytes="$(stat -c %s "$1")" -v rate="$rate" 'BEGIN { printf "%.2f", (bytes - 44) / rate }'
}
# holds FILE SECONDS: the wave file holds more than SECONDS of sound.
holds() { awk -v has="$(seconds "$1")" -v s="$2" 'BEGIN { exit !(has > s) }'; }
# sounds FILE FROM TO: bytes FROM to TO of the file are not all silence (zero samples).
sounds() { [ "$(tail -c +$(($2 + 1)) "$1" | head -c $(($3 - $2)) | tr -d '\0' | head -c 4096 | wc -c)" -ge 4096 ]; }

wait_for 40 "3 s of the song in $wave" holds "$wave" 3
sounds "$wave" 44 "$(stat -c %s "$wave")" || fail "the first 3 s of the song are silence"
# The song lasts minutes: it goes on, and not as silence.
was=$(stat -c %s "$wave")
later=$(awk -v s="$(seconds "$wave")" 'BEGIN { print s + 2 }')
wait_for 10 "$later s of the song" holds "$wave" "$later"
sounds "$wave" "$was" "$(stat -c %s "$wave")" || fail "the song went silent after 3 s"
echo "the song: $(seconds "$wave") s so far"
find_window window_song "$display"
close_window "$display" "$window_song" "$GAME_PID_song"
[ ! -s "$WORK/song.err" ] || fail "with the song playing the Windows game said: $(cat "$WORK/song.err")"

# A song of a quarter of a second plays once: its tone, then silence, never the tone again.
work_dir short
rm -f "$short/$RESOURCE_FOLDER/$SONG"
"$SPOIL" ogg "$short/$RESOURCE_FOLDER/$SONG" || fail "could not make a short song"
once=$WORK/once.wav
printf 'pcm.!default { type file slave { pcm { type null } } file "%s" format "wav" }\n' \
    "$once" >"$WORK/once.conf"
ALSA_CONFIG_PATH=$WORK/once.conf start_game once "$display" "$short"
find_window window_once "$display"
wait_for 20 "3 s of sound after the short song" holds "$once" 3
rate=$(od -A n -t u4 -j 28 -N 4 "$once" | tr -d ' ')
sounds "$once" 44 $((44 + rate / 2)) || fail "the short song was not played"
# Past its first second (the tone and the output's buffers), nothing but silence.
[ "$(tail -c +$((44 + rate + 1)) "$once" | tr -d '\0' | wc -c)" -eq 0 ] ||
    fail "the short song played again, or sound went on after it"
close_window "$display" "$window_once" "$GAME_PID_once"
[ ! -s "$WORK/once.err" ] || fail "with the short song the Windows game said: $(cat "$WORK/once.err")"

# Without a sound output: the Linux build's very line, once, and the game goes on.
no_sound_card
start_game mute "$display" "$dir"
find_window window_linux "$display_linux"
wait_for 10 "the Linux build's line" grep -q "; the game plays without music$" "$WORK/linux.err"
line=$(grep "; the game plays without music$" "$WORK/linux.err")
find_window window_mute "$display"
wait_start_screen "$display" "$window_mute" " (no sound output)"
hold_until "$display" Right 20 "the hero walking (no sound output)" \
    region_is "$display" "$window_mute" 40x40+300+220 "$start"
region_covered "$display" "$window_mute" 300x40+340+220 "$start" ||
    fail "the hero did not walk right (no sound output)"
[ "$(cat "$WORK/mute.err")" = "$line" ] && [ "$(wc -l <"$WORK/mute.err")" -eq 1 ] ||
    fail "without a sound output the Windows game said: $(cat -A "$WORK/mute.err")"

close_window "$display" "$window_mute" "$GAME_PID_mute"
close_window "$display_linux" "$window_linux" "$GAME_PID_linux"
[ "$(cat "$WORK/mute.err")" = "$line" ] || fail "then it said: $(cat "$WORK/mute.err")"
[ ! -s "$WORK/song.out" ] && [ ! -s "$WORK/mute.out" ] || fail "the Windows game wrote on standard output"
echo PASS
