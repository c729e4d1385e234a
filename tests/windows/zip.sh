#!/usr/bin/env bash
# What a Windows player unzips: the game, every library linked into it (it needs no DLL but
# Windows' own), the resources as the Linux build paints them, a command file for each of the
# desktop entry's other ways to play, a read-me with Windows' line ends, and the licences of
# everything shipped.
. "$(dirname "$0")/lib.sh"
: "${DESKTOP_ENTRY:?}"

listed=$(cd "$WORK" && cmake -E tar tf "$WINDOWS_ZIP" | sort) || fail "cannot list $WINDOWS_ZIP"
# The licences: the game's, and those of SFML, FreeType, libpng, zlib, Ogg, Vorbis and
# miniupnpc, which are linked in, and of the compilers' runtime, which is too.
licences=(FreeType GCC Ogg Ostrelvale SFML Vorbis libpng mingw-w64 miniupnpc zlib)
# The desktop entry's actions, by name, each a command file.
mapfile -t ways < <(sed -n '/^\[Desktop Action /,/^$/s/^Name=//p' "$DESKTOP_ENTRY")
[ ${#ways[@]} -ge 4 ] || fail "the desktop entry has ${#ways[@]} actions"
expected=$({
    echo ostrelvale.exe
    echo "Read me.txt"
    for licence in "${licences[@]}"; do echo "licences/$licence.txt"; done
    for way in "${ways[@]}"; do echo "$way.cmd"; done
    for file in "$LINUX_RESOURCES"/*; do echo "$RESOURCE_FOLDER/${file##*/}"; done
} | sort)
[ "$listed" = "$expected" ] || fail "the zip holds: $(diff <(echo "$expected") <(echo "$listed"))"

for file in "$LINUX_RESOURCES"/*; do
    cmp -s "$file" "$RESOURCES/${file##*/}" || fail "${file##*/} differs from the Linux build's"
done
grep -q 'Bitstream Vera' "$RESOURCES/BKANT.LICENSE.txt" || fail "the font's licence is not DejaVu's"
# Each licence is a licence: its words, not an empty or stray file.
declare -A says=([FreeType]="FreeType Project LICENSE" [GCC]="GCC RUNTIME LIBRARY EXCEPTION"
                 [Ogg]="Xiph.org Foundation" [Ostrelvale]="Permission" [SFML]="SFML"
                 [Vorbis]="Xiph.org Foundation" [libpng]="PNG Reference Library"
                 [mingw-w64]="MinGW-w64" [miniupnpc]="Thomas Bernard" [zlib]="Jean-loup Gailly")
for licence in "${licences[@]}"; do
    grep -qiF "${says[$licence]}" "$WINDOWS_DIR/licences/$licence.txt" ||
        fail "licences/$licence.txt does not say '${says[$licence]}'"
done

# Windows' own DLLs alone: no mingw runtime, zlib, SFML or other library beside the game.
# (Windows names them in any case.)
own='^(advapi32|gdi32|iphlpapi|kernel32|msvcrt|opengl32|user32|winmm|ws2_32)\.dll$'
header=$(x86_64-w64-mingw32-objdump -p "$WINDOWS_GAME") || fail "objdump cannot read ostrelvale.exe"
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$header")
[ -n "$imports" ] || fail "objdump found no imports in ostrelvale.exe"
while read -r dll; do
    [[ "${dll,,}" =~ $own ]] || fail "ostrelvale.exe needs $dll"
done <<<"$imports"
# A program for the desktop, which opens no console window beside the game.
grep -q '^Subsystem.*(Windows GUI)' <<<"$header" ||
    fail "ostrelvale.exe is not a desktop program"

# Every line of the read-me ends in CR LF, as Windows' editors show lines.
[ "$(grep -c $'\r$' "$WINDOWS_DIR/Read me.txt")" -eq "$(wc -l <"$WINDOWS_DIR/Read me.txt")" ] ||
    fail "Read me.txt has lines without Windows' line end"
grep -q 'ostrelvale.exe' "$WINDOWS_DIR/Read me.txt" || fail "Read me.txt does not name the game"
# Each way to play starts the game beside it with that action's options.
for way in "${ways[@]}"; do
    options=$(sed -n "/^Name=$way\$/{n;s/^Exec=ostrelvale //p}" "$DESKTOP_ENTRY")
    [ "$(cat "$WINDOWS_DIR/$way.cmd")" = "@start \"\" \"%~dp0ostrelvale.exe\" $options"$'\r' ] ||
        fail "$way.cmd: $(cat "$WINDOWS_DIR/$way.cmd")"
done
echo PASS
