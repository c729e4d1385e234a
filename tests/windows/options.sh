#!/usr/bin/env bash
# The Windows game answers every command line that ends without a window as the Linux build
# does: the same exit status through Wine, the same bytes on standard output and on standard
# error. Help and the version exit 0, a refusal exits 2 with its one line. The one known
# difference: the Windows game asks the router by UPnP alone, and its help says so.
. "$(dirname "$0")/lib.sh"
: "${PROGRAM_VERSION:?}"

# A screen of 1024 x 768: two windows of 2 x 640 do not fit side by side on it.
start_display display 1024x768
# Wine's server stays up between the rows: each row then starts in a tenth of a second, not
# in a second. It ends with the test (windows_cleanup).
"${WINE%/*}/wineserver64" -p || fail "Wine's server did not start"

# Linux's help, and the Windows game's: the same text but for this passage, wrapped anew.
LINUX_PASSAGE="router (by UPnP or
                  NAT-PMP) to forward the port"
WINDOWS_PASSAGE="router (by UPnP)
                  to forward the port"

# contents VAR FILE: the bytes of FILE, trailing line ends and all, into VAR.
contents() {
    local _text
    _text=$(cat "$2" && echo .)
    printf -v "$1" '%s' "${_text%.}"
}

checked=0
# row STATUS ARGUMENT...: both builds, run with the arguments, end with STATUS and write the same
# bytes to each stream; a refusal (STATUS 2) says something on standard error.
row() { compare_builds "$1" same "${@:2}"; }

# help_row ARGUMENT...: both builds print the help and exit 0; the Windows game's help is
# Linux's with LINUX_PASSAGE, there exactly once, replaced by WINDOWS_PASSAGE.
help_row() { compare_builds 0 help "$@"; }

# compare_builds STATUS same|help ARGUMENT...: row and help_row.
compare_builds() {
    local status=$1 kind=$2 build got stream linux windows
    shift 2
    local where="[$*]"
    for build in linux windows; do
        local game=$GAME
        [ "$build" = windows ] || game=$LINUX_GAME
        got=0
        (cd "$WORK" && DISPLAY=$display timeout 20 "$game" "$@") \
            >"$WORK/$build.out" 2>"$WORK/$build.err" || got=$?
        [ "$got" -eq "$status" ] ||
            fail "$where: the $build build's status is $got, not $status: $(head -c 300 "$WORK/$build.err")"
    done
    for stream in out err; do
        contents linux "$WORK/linux.$stream"
        contents windows "$WORK/windows.$stream"
        if [ "$kind" = help ] && [ "$stream" = out ]; then
            local rest=${linux#*"$LINUX_PASSAGE"}
            [ "$rest" != "$linux" ] && [ "${rest#*"$LINUX_PASSAGE"}" = "$rest" ] ||
                fail "$where: the Linux help has not the passage once: $linux"
            linux=${linux/"$LINUX_PASSAGE"/"$WINDOWS_PASSAGE"}
        fi
        [ "$linux" = "$windows" ] ||
            fail "$where: std$stream differs: $(diff <(printf '%s' "$linux") "$WORK/windows.$stream" | head -n 20 | cat -v)"
    done
    [ "$status" -ne 2 ] || [ -s "$WORK/windows.err" ] || fail "$where: refused without a word"
    checked=$((checked + 1))
}

help_row --help
help_row -h
help_row --port 5000 --help
help_row --help --no-such-option
help_row --serve --join --help
help_row --help --keys wasd
row 0 --version
[ "$(cat "$WORK/windows.out")" = "$PROGRAM_VERSION" ] || fail "--version says $(cat "$WORK/windows.out")"

row 2 --bogus
row 2 --lockstep
row 2 -x
row 2 --help=yes
row 2 extra
row 2 --port 5000 extra
row 2 -
row 2 "" 10.0.0.9
row 2 --pair --internet
row 2 --internet --pair
# Values: missing, wrong, or starting with '-'.
badvalues=(--port "--port 0" "--port 65536" "--port 99999999999999999999" "--port -1"
           "--port +80" "--port 12x" "--port 0x50" --port= "--connect 127.0.0.1 --port abc"
           "--scale 0" "--scale 9" "--scale -1" "--scale 2.5" "--fullscreen --scale x" --scale=
           "--scale 99999999999" --scale --fullscreen=yes "--fullscreen 2"
           --connect "--connect --port 5000" --connect= "--keys wasd" "--keys ARROWS" --keys=
           --keys "--keys --port 5000" "--keys arrows ijkl" "--side up" --side=LEFT --side
           "--side -h" "--keys -h" "--serve --join" "--join --port 5000 --serve"
           "--pair --keys ijkl" "--pair --serve" "--join --pair" "--pair --port 5000"
           "--connect 10.0.0.1 --pair" "--pair --side right" "--pair --fullscreen"
           --serve=yes "--join now")
for line in "${badvalues[@]}"; do
    # shellcheck disable=SC2086 # each line is words on purpose
    row 2 $line
done
row 2 --port " 80"
row 2 --connect ""
row 2 --keys "arrows "
row 2 --connect no-such-host.invalid
row 2 --port 5000 --connect=no-such-host.invalid
for address in 192.168.1 0 2130706433 0x7f.0.0.1 010.0.0.1 256.0.0.1 1.2.3. "127.0.0.1 x"; do
    row 2 --connect "$address"
done

# Hostile invites and arguments: escapes, line ends, long ones, one link after another.
ten_kb=$(printf 'ostrelvale://%010240d' 1)
long=$(head -c 20000 /dev/zero | tr '\0' 9)
escape=$'\e]0;owned\a\e[2J'
row 2 --invite
row 2 --invite --serve
row 2 --invite=--serve
row 2 --invite "ostrelvale://10.0.0.1 --serve"
row 2 --invite "ostrelvale://10.0.0.1:4567?port=80"
row 2 --invite "ostrelvale://10%2E0.0.1"
row 2 --invite ostrelvale://10.0.0.1:65536
row 2 --invite ostrelvale://user:secret@10.0.0.1
row 2 --invite ostrelvale://10.0.0.1/join
row 2 --invite "$ten_kb"
row 2 --invite $'ostrelvale://a\x1b[31mb'
row 2 --invite $'ostrelvale://a\nb'
row 2 --invite http://10.0.0.1:4567
row 2 --invite ostrelvale://10.0.0.1 --serve
row 2 --connect 10.0.0.2 --invite ostrelvale://10.0.0.1
row 2 --invite ostrelvale://10.0.0.1 --port 80
row 2 ostrelvale:--pair
row 2 ostrelvale://10.0.0.1 ostrelvale://10.0.0.2
row 2 --invite ostrelvale://10.0.0.1 ostrelvale://10.0.0.2
row 2 "--$escape"
row 2 "$escape"
row 2 --port "$escape"
row 2 --connect "$escape"
row 2 --keys "$escape"
row 2 --port "$long"
row 2 --connect "$long"
row 2 "$long"
# Two windows of 2 x 640 do not fit side by side on the screen of 1024: refused before any
# window opens.
row 2 --pair --scale 2
# Letters beyond ASCII, given as the desktop gives them (UTF-8 here, UTF-16 to a Windows
# program): shown as the same UTF-8 bytes, escaped, whatever the Windows code page holds.
row 2 --keys $'\xc3\xa9t\xc3\xa9'
row 2 --port $'\xd0\xb6'
row 2 "--$escape"$'\xe2\x82\xac'

echo "PASS: $checked command lines"
