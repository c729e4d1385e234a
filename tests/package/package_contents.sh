#!/usr/bin/env bash
# The package is named after the game, its version and the machine; its control data names
# the libraries it needs, with the versions dpkg-shlibdeps worked out; it holds the program,
# the whole resource folder, the desktop entry, the icon and the licences, and nothing else.
here=$(dirname "$0")
. "$here/lib.sh"
: "${VERSION:?}" "${BUILT_RESOURCES:?}" "${RESOURCE_NAMES:?}"
eval "$("$RESOURCE_NAMES")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

the_package deb
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "ostrelvale_${VERSION}_$arch.deb" ] || fail "named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = ostrelvale ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
field Maintainer | grep -Eq '^[^<]+ <[^>]+@[^>]+>$' || fail "Maintainer: $(field Maintainer)"
# A short description on the first line, a long one on the lines after.
[ -n "$(field Description | head -n 1)" ] || fail "no short description"
[ "$(field Description | tail -n +2 | grep -c '^ [^ ]')" -ge 2 ] || fail "no long description"

depends=$(field Depends)
for library in graphics window audio network system; do
    grep -Eq "(^|, )libsfml-$library[0-9.]+(,|$)" <<<"$depends" ||
        fail "Depends lacks libsfml-$library: $depends"
done
grep -Eq '(^|, )libc6 \(>= [0-9.]+\)' <<<"$depends" ||
    fail "Depends has no versions worked out from the program: $depends"

# Every file of the package, against what it should hold.
listing=$(dpkg-deb -c "$deb")
awk '$1 ~ /^-/ { print $6 }' <<<"$listing" | sort >"$work/files.txt"
{
    echo ./usr/bin/ostrelvale
    echo ./usr/share/applications/ostrelvale.desktop
    echo ./usr/share/icons/hicolor/32x32/apps/ostrelvale.png
    echo ./usr/share/doc/ostrelvale/copyright
    for file in "$BUILT_RESOURCES"/*; do
        name=$(basename "$file")
        case $name in
        *.LICENSE.txt) echo "./usr/share/doc/ostrelvale/$name" ;;
        *) echo "./usr/share/ostrelvale/$RESOURCE_FOLDER/$name" ;;
        esac
    done
} | sort >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/files.txt" >&2 || fail "the files differ"
grep -Eq '^-rwxr-xr-x .* \./usr/bin/ostrelvale$' <<<"$listing" ||
    fail "the program is not executable"
echo PASS
