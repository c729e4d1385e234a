#!/usr/bin/env bash
# Screens that cannot give what is asked. A display without RandR (a VNC session, some nested X
# servers) offers no full screen: --fullscreen and F11 keep the window, said once on standard
# error, and the window still opens centred. A --scale larger than the screen is cut to the
# largest whole scale that fits, with one line saying so.
. "$(dirname "$0")/lib.sh"

# geometry_of DISPLAY WINDOW: its size and place on the screen, as WxH+X+Y.
geometry_of() {
    DISPLAY=$1 xwininfo -id "$2" | awk '/Absolute upper-left X/ { x = $4 }
        /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print w "x" h "+" x "+" y }'
}

# has_geometry DISPLAY WINDOW GEOMETRY
has_geometry() { [ "$(geometry_of "$1" "$2")" = "$3" ]; }

# said_once NAME TEXT: the copy's standard error holds the text on exactly one line.
said_once() { [ "$(grep -c -F -- "$2" "$WORK/$1.err")" = 1 ]; }

work_dir dir
start_display plain 1024x768 -extension RANDR
no_full_screen="full screen is not available"

start_game fullscreen "$plain" "$dir" --fullscreen
find_window window "$plain"
wait_for 10 "a centred 640 x 480 window" has_geometry "$plain" "$window" 640x480+192+144
tap "$plain" F11
tap "$plain" F11
tap "$plain" Right
wait_for 10 "the window still there" has_geometry "$plain" "$window" 640x480+192+144
said_once fullscreen "$no_full_screen" || fail "standard error: $(cat "$WORK/fullscreen.err")"
close_window "$plain" "$window" "$GAME_PID_fullscreen"

start_display small 1280x1024
start_game scaled "$small" "$dir" --scale 8
find_window window "$small"
wait_for 10 "a 1280 x 960 window at the middle" has_geometry "$small" "$window" 1280x960+0+32
said_once scaled "--scale 8 does not fit the 1280 x 1024 screen" ||
    fail "standard error: $(cat "$WORK/scaled.err")"
close_window "$small" "$window" "$GAME_PID_scaled"
echo PASS
