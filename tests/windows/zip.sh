#!/usr/bin/env bash
# What a Windows player unzips: the game with its icon, every library linked into it (it needs
# no DLL but Windows' own), the resources as the Linux build paints them, a command file for each
# of the desktop entry's other ways to play, a read-me with Windows' line ends, and the licences
# of everything shipped.
. "$(dirname "$0")/lib.sh"
: "${DESKTOP_ENTRY:?}" "${WINDOWS_ICON:?}"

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
own='^(advapi32|gdi32|iphlpapi|kernel32|msvcrt|opengl32|shell32|user32|winmm|ws2_32)\.dll$'
header=$(x86_64-w64-mingw32-objdump -p "$WINDOWS_GAME") || fail "objdump cannot read ostrelvale.exe"
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$header")
[ -n "$imports" ] || fail "objdump found no imports in ostrelvale.exe"
while read -r dll; do
    [[ "${dll,,}" =~ $own ]] || fail "ostrelvale.exe needs $dll"
done <<<"$imports"
# A program for the desktop, which opens no console window beside the game.
grep -q '^Subsystem.*(Windows GUI)' <<<"$header" ||
    fail "ostrelvale.exe is not a desktop program"

# The program carries the game's icon, which Explorer and the desktop show: an icon group
# (resource type 14) and its pictures (type 3), each the bytes of an image of the Windows icon
# file the Linux build saves, in its order.
# icon_images: prints the offset and the length of each image of the icon file, a line each.
icon_images() {
    local count i
    count=$(od -An -tu2 -j4 -N2 "$WINDOWS_ICON" | tr -d ' ')
    for ((i = 0; i < count; i++)); do
        od -An -tu4 -j$((6 + 16 * i + 8)) -N8 "$WINDOWS_ICON" | awk '{ print $2, $1 }'
    done
}
# program_resources TYPE: prints the file offset and the length of each resource of the type
# (hexadecimal) in ostrelvale.exe, a line each, in the order of their names.
program_resources() {
    local section base at line current=
    section=$(x86_64-w64-mingw32-objdump -h "$WINDOWS_GAME" | awk '$2 == ".rsrc" { print $4, $6 }')
    [ -n "$section" ] || return 0
    read -r base at <<<"$section"
    # The leaves' addresses are relative to the image's base, the section's address is not.
    base=$((0x$base - 0x$(sed -n 's/^ImageBase\s*//p' <<<"$header"))) at=$((0x$at))
    # The type table's entries are indented by three spaces, the leaves by eight.
    while IFS= read -r line; do
        if [[ "$line" =~ ^[0-9a-f]+\ {3}Entry:\ ID:\ (0x[0-9a-f]+) ]]; then
            current=$((BASH_REMATCH[1]))
        elif [[ "$line" =~ ^[0-9a-f]+\ {8}Leaf:\ Addr:\ (0x[0-9a-f]+),\ Size:\ (0x[0-9a-f]+) ]] &&
            [ "$current" = "$(($1))" ]; then
            echo "$((BASH_REMATCH[1] - base + at)) $((BASH_REMATCH[2]))"
        fi
    done < <(sed -n '/^The .rsrc Resource Directory section/,/^ Resources start/p' <<<"$header")
}
[ "$(program_resources 0xe | wc -l)" -eq 1 ] || fail "ostrelvale.exe has no icon group"
mapfile -t images < <(icon_images)
mapfile -t pictures < <(program_resources 0x3)
[ ${#images[@]} -ge 4 ] || fail "the icon file holds ${#images[@]} images"
[ ${#pictures[@]} -eq ${#images[@]} ] ||
    fail "ostrelvale.exe holds ${#pictures[@]} icon pictures, the icon file ${#images[@]}"
for i in "${!images[@]}"; do
    read -r offset length <<<"${images[$i]}"
    read -r at size <<<"${pictures[$i]}"
    [ "$size" -eq "$length" ] &&
        cmp -s <(tail -c +$((offset + 1)) "$WINDOWS_ICON" | head -c "$length") \
            <(tail -c +$((at + 1)) "$WINDOWS_GAME" | head -c "$size") ||
        fail "icon picture $((i + 1)) of ostrelvale.exe is not the icon file's image $((i + 1))"
done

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
