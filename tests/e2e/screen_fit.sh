#!/usr/bin/env bash
# On a large screen, at any window size, in full screen and after F11, the window shows the
# game's 640 x 480 picture at the largest whole scale that fits, centred, pixel for pixel the
# picture of a 640 x 480 window, with black bars around it; a window smaller than the picture
# shows it shrunk, its shape kept. --scale and --fullscreen open the window that way, and the
# window opens centred on the screen. At every scale the status line's band lies along the
# bottom of that picture, at its scale, and nowhere else, also while the game waits on the
# network.
. "$(dirname "$0")/lib.sh"

display_and_dir 2560x1600

# geometry_of WINDOW: its size and place on the screen, as WxH+X+Y.
geometry_of() {
    DISPLAY=$display xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 }
        /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print w "x" h "+" x "+" y }'
}

# game_window VAR GEOMETRY: waits for the game's window to have that geometry, gives it the
# keyboard and stores its id in VAR. A switch to or from full screen makes a new window.
game_window() {
    local _id
    has_geometry() {
        _id=$(DISPLAY=$display xdotool search --name '^Ostrelvale$' | tail -n 1) &&
            [ -n "$_id" ] && [ "$(geometry_of "$_id")" = "$1" ]
    }
    wait_for 30 "a window at $2" has_geometry "$2"
    wait_for 10 "the keyboard focus on window $_id" focus "$display" "$_id"
    printf -v "$1" '%s' "$_id"
}

# framed WINDOW AREA: a picture of the window ($WORK/shot.ppm) is black outside AREA (WxH+X+Y);
# AREA's part of it goes to $WORK/area.ppm.
framed() {
    local w h x y
    IFS='x+' read -r w h x y <<<"$2"
    # Uncompressed pictures: a busy machine takes seconds to compress a full screen.
    DISPLAY=$display import -window "$1" "$WORK/shot.ppm" 2>/dev/null || return 1
    [ "$(convert "$WORK/shot.ppm" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" \
        -format '%[max]' info:)" = 0 ] || return 1
    convert "$WORK/shot.ppm" -crop "$2" +repage "$WORK/area.ppm"
}

# scaled_view VAR SIZE: the 640 x 480 picture ($WORK/view.png) sampled to SIZE (WxH), made once
# for each size; the file's name goes to VAR.
scaled_view() {
    local _file=$WORK/expected-$2.ppm
    [ -e "$_file" ] || convert "$WORK/view.png" -sample "$2!" "$_file"
    printf -v "$1" '%s' "$_file"
}

# shows WINDOW AREA: the window shows the 640 x 480 picture ($WORK/view.png) scaled into AREA
# (WxH+X+Y) and is black elsewhere. At a whole scale every pixel is the picture's; shrunk, a
# coarse copy of both must match closely.
shows() {
    local w h x y expected
    IFS='x+' read -r w h x y <<<"$2"
    framed "$1" "$2" || return 1
    if [ $((w % 640)) -eq 0 ] && [ $((w / 640 * 480)) -eq "$h" ]; then
        scaled_view expected "${w}x$h"
        [ "$(differing_pixels "$WORK/area.ppm" "$expected")" = 0 ]
    else
        # The root mean square of the difference, as a fraction of full scale; a picture shifted
        # by a few pixels or stretched either way is well above the limit.
        convert "$WORK/view.png" -scale 64x48! "$WORK/expected.ppm"
        convert "$WORK/area.ppm" -scale 64x48! "$WORK/coarse.ppm"
        { compare -metric RMSE "$WORK/coarse.ppm" "$WORK/expected.ppm" null: 2>&1 || true; } |
            awk -F'[()]' '{ exit !($2 < 0.03) }'
    fi
}

# band_at WINDOW AREA: the window shows the picture in AREA (WxH+X+Y, a whole scale of it) but
# for the status line's band, which covers the picture's bottom 24 rows at that scale, and is
# black outside AREA.
band_at() {
    local w h x y band expected
    IFS='x+' read -r w h x y <<<"$2"
    band=$((24 * w / 640))
    framed "$1" "$2" || return 1
    scaled_view expected "${w}x$h"
    [ "$(differing_pixels "$WORK/area.ppm[${w}x$((h - band))+0+0]" \
        "$expected[${w}x$((h - band))+0+0]")" = 0 ] &&
        [ "$(differing_pixels "$WORK/area.ppm[${w}x$band+0+$((h - band))]" \
            "$expected[${w}x$band+0+$((h - band))]")" -gt $((w * band * 8 / 10)) ]
}

# status_band WINDOW AREA: S shows the band in AREA; A takes it away again.
status_band() {
    tap "$display" s
    wait_for 10 "the status line along the bottom of $2" band_at "$1" "$2"
    tap "$display" a
    wait_for 10 "the picture without the status line in $2" shows "$1" "$2"
}

# The screen is 2560 x 1600: a 640 x 480 window opens at its middle.
start_game plain "$display" "$dir"
game_window window 640x480+960+560
wait_start_screen "$display" "$window"
screenshot "$display" "$window" "$WORK/view.png"
region_covered "$display" "$window" 40x40+300+220 "$start" || fail "no hero at its starting place"
status_band "$window" 640x480+0+0

# resize_to SIZE AREA: the window resized to SIZE shows the picture in AREA.
resize_to() {
    DISPLAY=$display xdotool windowsize "$window" "${1%x*}" "${1#*x}"
    wait_for 30 "the picture in $2 of a $1 window" shows "$window" "$2"
}
resize_to 1280x960 1280x960+0+0
resize_to 1920x1080 1280x960+320+60
resize_to 1000x700 640x480+180+110
status_band "$window" 640x480+180+110

# While S waits, a new window size acts at once: the wait's pictures fill the window as it is.
tap "$display" s
wait_for 10 "the status line during the wait" band_at "$window" 640x480+180+110
DISPLAY=$display xdotool windowsize "$window" 1280 960
wait_for 10 "the wait's picture fitted to the resized window" band_at "$window" 1280x960+0+0
tap "$display" a
wait_for 10 "the picture without the status line after the wait" shows "$window" 1280x960+0+0
resize_to 500x300 400x300+50+0

# F11 switches to full screen and back to the window as it was; the key reaches the game.
DISPLAY=$display xdotool key F11
game_window window 2560x1600+0+0
wait_for 30 "the picture at 3 times in full screen" shows "$window" 1920x1440+320+80
status_band "$window" 1920x1440+320+80
DISPLAY=$display xdotool key F11
game_window window 500x300+1030+650
wait_for 30 "the picture in the window again" shows "$window" 400x300+50+0
close_window "$display" "$window" "$GAME_PID_plain"

start_game scaled "$display" "$dir" --scale 2
game_window window 1280x960+640+320
wait_for 30 "the picture at twice its size" shows "$window" 1280x960+0+0
status_band "$window" 1280x960+0+0
close_window "$display" "$window" "$GAME_PID_scaled"

start_game full "$display" "$dir" --fullscreen
game_window window 2560x1600+0+0
wait_for 30 "the picture at 3 times in full screen" shows "$window" 1920x1440+320+80
close_window "$display" "$window" "$GAME_PID_full"
echo PASS
