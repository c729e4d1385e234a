#!/usr/bin/env bash
# The command line, through the real binary and without a display: help and the version exit 0,
# a good command line goes on to look for the display (status 1 here, where there is none), and
# a bad one is refused with status 2 and one line on standard error that names what is wrong.
. "$(dirname "$0")/lib.sh"
: "${PROGRAM_VERSION:?}"

# A host name is looked up in a namespace of the test's own, with nothing but loopback: the
# name must not be asked of any server outside this machine.
netns_require
lookup=ostrelvale-$$-lookup
NETNS_NAMES+=("$lookup")
ip netns add "$lookup" && ip -n "$lookup" link set lo up || fail "no namespace for the lookups"

checked=0
# row STATUS STREAM TEXT ARGUMENT...: the game run with the arguments ends with STATUS and
# writes one line to STREAM (out or err) that contains TEXT, and nothing to the other stream;
# for status 0, TEXT is any line of standard output, which may have several. Whatever the
# arguments hold, what is written is printable ASCII, and an error line is short.
row() {
    local status=$1 stream=$2 text=$3 got=0
    shift 3
    ip netns exec "$lookup" env -u DISPLAY "$GAME" "$@" >"$WORK/args.out" 2>"$WORK/args.err" ||
        got=$?
    local where="[$*]"
    [ "$got" -eq "$status" ] || fail "$where: status $got, not $status: $(cat "$WORK/args.err")"
    local quiet=out
    [ "$stream" = out ] && quiet=err
    [ ! -s "$WORK/args.$quiet" ] || fail "$where: std$quiet has $(cat "$WORK/args.$quiet")"
    grep -qF -- "$text" "$WORK/args.$stream" || fail "$where: no '$text' in $(cat "$WORK/args.$stream")"
    ! LC_ALL=C grep -q '[^ -~]' "$WORK/args.$stream" ||
        fail "$where: unprintable bytes in $(cat -v "$WORK/args.$stream")"
    if [ "$status" -ne 0 ]; then
        [ "$(wc -l <"$WORK/args.$stream")" -eq 1 ] || fail "$where: not one line: $(cat "$WORK/args.$stream")"
        [ "$(wc -c <"$WORK/args.$stream")" -le 300 ] || fail "$where: a line of $(wc -c <"$WORK/args.$stream") bytes"
    fi
    if [ "$status" -eq 2 ]; then
        grep -qF -- "ostrelvale --help" "$WORK/args.err" || fail "$where: no hint to --help"
    fi
    checked=$((checked + 1))
}

nodisplay="needs a graphical display"
badport="is not a whole number from 1 to 65535"
badscale="is not a whole number from 1 to 8"

row 0 out "Usage: ostrelvale [--connect HOST] [--port N]" --help
row 0 out "(default 4567)" -h
row 0 out "C               connect to the other copy as the client" --port 5000 --help
row 0 out "--fullscreen    open full screen; F11 switches between window and full" --scale 2 --help
row 0 out "Usage:" --help --no-such-option
row 0 out "--keys SET      walk with the keys of SET whichever window is in front," --help
row 0 out "ijkl    I, J, K, L for up, left, down, right" --help --keys wasd
row 0 out "--pair          two players at this keyboard" --help
row 0 out "[--scale N] [--fullscreen] [--side SIDE] [--serve | --join]" --help
row 0 out "--serve         wait for the other copy from the start" --serve --join --help
row 0 out "$PROGRAM_VERSION" --version
[ "$(cat "$WORK/args.out")" = "$PROGRAM_VERSION" ] || fail "--version says $(cat "$WORK/args.out")"

row 1 err "$nodisplay"
row 1 err "$nodisplay" --port 5000
row 1 err "$nodisplay" --port=1
row 1 err "$nodisplay" --port 65535
row 1 err "$nodisplay" --port 04567
row 1 err "$nodisplay" --connect 127.0.0.1
row 1 err "$nodisplay" --connect=localhost --port=4568
row 1 err "$nodisplay" --connect 10.213.0.9 --port 80 --connect localhost
row 1 err "$nodisplay" --connect 0.0.0.0
row 1 err "$nodisplay" --connect=255.255.255.255
row 1 err "$nodisplay" --keys arrows
row 1 err "$nodisplay" --keys=ijkl --port 5000
row 1 err "$nodisplay" --keys ijkl --keys arrows
row 1 err "$nodisplay" --scale 2
row 1 err "$nodisplay" --scale=8 --fullscreen
row 1 err "$nodisplay" --fullscreen --port 5000 --keys ijkl
row 1 err "$nodisplay" --serve
row 1 err "$nodisplay" --join --connect 127.0.0.1 --keys ijkl
row 1 err "$nodisplay" --serve --serve --port 5000
row 1 err "$nodisplay" --pair
row 1 err "$nodisplay" --pair --scale 2 --pair
row 1 err "$nodisplay" --side=left --keys arrows
row 1 err "$nodisplay" --side right --join
row 1 err "$nodisplay" --internet
row 1 err "$nodisplay" --join --internet
row 1 err "$nodisplay" --invite ostrelvale://127.0.0.1:4567
row 1 err "$nodisplay" --invite=ostrelvale://localhost/ --scale 2
row 1 err "$nodisplay" OSTRELVALE://127.0.0.1:4567/

row 2 err "unknown option '--bogus'" --bogus
row 2 err "option --pair cannot be given with --internet" --pair --internet
row 2 err "unknown option '--lockstep'" --lockstep

# Hostile invites: each refused in one line, naming the link as far as it is printable and
# short, and nothing in one reaches another option.
badlink="is not a link ostrelvale://HOST[:PORT]"
ten_kb=$(printf 'ostrelvale://%010240d' 1)
row 2 err "option --invite needs a value" --invite --serve
row 2 err "option --invite needs a value" --invite
row 2 err "invite '--serve' $badlink" --invite=--serve
row 2 err "invite 'ostrelvale://10.0.0.1 --serve' $badlink" --invite "ostrelvale://10.0.0.1 --serve"
row 2 err "invite 'ostrelvale://10.0.0.1:4567?port=80' $badlink" --invite "ostrelvale://10.0.0.1:4567?port=80"
row 2 err "invite 'ostrelvale://10%2E0.0.1' $badlink" --invite "ostrelvale://10%2E0.0.1"
row 2 err "invite 'ostrelvale://10.0.0.1:65536' $badlink" --invite ostrelvale://10.0.0.1:65536
row 2 err "invite 'ostrelvale://user:secret@10.0.0.1' $badlink" --invite ostrelvale://user:secret@10.0.0.1
row 2 err "invite 'ostrelvale://10.0.0.1/join' $badlink" --invite ostrelvale://10.0.0.1/join
row 2 err "invite 'ostrelvale://0000000000" --invite "$ten_kb"
row 2 err "invite 'ostrelvale://a\\x1b[31mb' $badlink" --invite $'ostrelvale://a\x1b[31mb'
row 2 err "invite 'ostrelvale://a\\x0ab' $badlink" --invite $'ostrelvale://a\nb'
row 2 err "invite 'http://10.0.0.1:4567' $badlink" --invite http://10.0.0.1:4567
row 2 err "option --invite cannot be given with --serve" --invite ostrelvale://10.0.0.1 --serve
row 2 err "option --invite cannot be given with --connect" --connect 10.0.0.2 --invite ostrelvale://10.0.0.1
row 2 err "option --invite cannot be given with --port" --invite ostrelvale://10.0.0.1 --port 80
row 1 err "$nodisplay" --invite ostrelvale://nowhere.invalid:4567
row 2 err "invite 'ostrelvale:--pair' $badlink" ostrelvale:--pair
row 2 err "unexpected argument 'ostrelvale://10.0.0.2'" ostrelvale://10.0.0.1 ostrelvale://10.0.0.2
row 2 err "unknown option '-x'" -x
row 2 err "unknown option '--help=yes'" --help=yes
row 2 err "unexpected argument 'extra'" extra
row 2 err "unexpected argument 'extra'" --port 5000 extra
row 2 err "unexpected argument '-'" -
row 2 err "unexpected argument ''" "" 10.0.0.9
row 2 err "option --port needs a value" --port
row 2 err "option --connect needs a value" --connect
row 2 err "option --connect needs a value" --connect --port 5000
row 2 err "option --connect needs a host" --connect=
row 2 err "option --connect needs a host" --connect ""
row 2 err "port '0' $badport" --port 0
row 2 err "port '65536' $badport" --port 65536
row 2 err "port '99999999999999999999' $badport" --port 99999999999999999999
row 2 err "port '-1' $badport" --port -1
row 2 err "port '+80' $badport" --port +80
row 2 err "port '12x' $badport" --port 12x
row 2 err "port '0x50' $badport" --port 0x50
row 2 err "port ' 80' $badport" --port " 80"
row 2 err "port '' $badport" --port=
row 2 err "port 'abc' $badport" --connect 127.0.0.1 --port abc
row 2 err "scale '0' $badscale" --scale 0
row 2 err "scale '9' $badscale" --scale 9
row 2 err "scale '-1' $badscale" --scale -1
row 2 err "scale '2.5' $badscale" --scale 2.5
row 2 err "scale 'x' $badscale" --fullscreen --scale x
row 2 err "scale '' $badscale" --scale=
row 2 err "scale '99999999999' $badscale" --scale 99999999999
row 2 err "option --scale needs a value" --scale
row 2 err "unknown option '--fullscreen=yes'" --fullscreen=yes
row 2 err "unexpected argument '2'" --fullscreen 2
row 2 err "cannot resolve host 'no-such-host.invalid'" --connect no-such-host.invalid
row 2 err "cannot resolve host 'no-such-host.invalid'" --port 5000 --connect=no-such-host.invalid
# The C library's short, octal and hex forms of an address are refused before any lookup.
badaddress="is not four numbers from 0 to 255 joined by dots, without leading zeros"
for address in 192.168.1 10.1 0 2130706433 0x7f.1 0x7f.0.0.1 010.0.0.1 127.0.0.01 256.0.0.1 \
    1.2.3.4.5 1.2.3. "127.0.0.1 x"; do
    row 2 err "address '$address' $badaddress" --connect "$address"
done
row 2 err "address '10.1' $badaddress" --connect=10.1 --port 5000
# Arguments are shown with their unprintable bytes escaped, and cut after 64 bytes.
escape=$'\e]0;owned\a\e[2J\xc3\xa9'
shown='\x1b]0;owned\x07\x1b[2J\xc3\xa9'
row 2 err "unknown option '--$shown'" "--$escape"
row 2 err "unexpected argument '$shown'" "$escape"
row 2 err "port '$shown' $badport" --port "$escape"
row 2 err "cannot resolve host '$shown'" --connect "$escape"
long=$(head -c 102400 /dev/zero | tr '\0' 9)
cut="$(head -c 64 /dev/zero | tr '\0' 9)..."
row 2 err "port '$cut' $badport" --port "$long"
row 2 err "address '$cut' $badaddress" --connect "$long"
row 2 err "unexpected argument '$cut'" "$long"
badkeys="the sets are arrows and ijkl"
row 2 err "unknown keys 'wasd': $badkeys" --keys wasd
row 2 err "unknown keys 'ARROWS': $badkeys" --keys ARROWS
row 2 err "unknown keys '': $badkeys" --keys=
row 2 err "unknown keys '$shown': $badkeys" --keys "$escape"
row 2 err "unknown keys '$cut': $badkeys" --keys="$long"
row 2 err "unknown keys 'arrows ': $badkeys" --keys "arrows "
row 2 err "option --keys needs a value" --keys
row 2 err "option --keys needs a value" --keys --port 5000
row 2 err "unexpected argument 'ijkl'" --keys arrows ijkl
together="options --serve and --join cannot be given together"
row 2 err "$together" --serve --join
row 2 err "$together" --join --port 5000 --serve
row 2 err "option --pair cannot be given with --keys" --pair --keys ijkl
row 2 err "option --pair cannot be given with --keys" --keys arrows --pair
row 2 err "option --pair cannot be given with --serve" --pair --serve
row 2 err "option --pair cannot be given with --join" --join --pair
row 2 err "option --pair cannot be given with --port" --pair --port 5000
row 2 err "option --pair cannot be given with --connect" --connect 10.0.0.1 --pair
row 2 err "option --pair cannot be given with --side" --pair --side right
row 2 err "option --pair cannot be given with --fullscreen" --pair --fullscreen
row 2 err "unknown option '--serve=yes'" --serve=yes
row 2 err "unexpected argument 'now'" --join now
row 2 err "side 'up' is neither left nor right" --side up
row 2 err "side 'LEFT' is neither left nor right" --side=LEFT
row 2 err "option --side needs a value" --side

# The README shows the usage and the options as --help prints them.
readme=$(cat "$(dirname "$0")/../../README.md")
for part in '/^Usage:/,/^$/' '/^Options:/,/^  --version/'; do
    "$GAME" --help | sed -n "${part}p" | sed '/^$/d; s/^/    /' >"$WORK/usage.txt"
    [[ "$readme" == *"$(cat "$WORK/usage.txt")"* ]] ||
        fail "the README's usage is not --help's: $(cat "$WORK/usage.txt")"
done

echo "PASS: $checked command lines"
