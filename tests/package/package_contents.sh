#!/usr/bin/env bash
# The package is named after the game, its version and the machine; its control data names
# the libraries it needs, with the versions dpkg-shlibdeps worked out, and the font package;
# it holds the program under /usr/games, the resource folder under /usr/share/games with the
# font a link into fonts-dejavu-core, the desktop entry, the metainfo, the icon at every size,
# the manual page, the licence and the changelogs, and nothing else.
here=$(dirname "$0")
. "$here/lib.sh"
: "${VERSION:?}" "${BUILT_RESOURCES:?}" "${RESOURCE_NAMES:?}" "${SOURCE_DIR:?}"
eval "$("$RESOURCE_NAMES")"
unpack_package
arch=$(dpkg --print-architecture)
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)
[[ "$version" == "$VERSION"-[0-9]* ]] || fail "Version: $version"
[ "$(basename "$deb")" = "ostrelvale_${version}_$arch.deb" ] || fail "named $(basename "$deb")"
[ "$(field Package)" = ostrelvale ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
maintainer=$(field Maintainer)
grep -Eq '^[^<]+ <[^>]+@[^>]+>$' <<<"$maintainer" || fail "Maintainer: $maintainer"
! grep -q '\.invalid>' <<<"$maintainer" || fail "Maintainer at .invalid: $maintainer"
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
grep -Eq '(^|, )fonts-dejavu-core(,|$)' <<<"$depends" || fail "Depends lacks the font: $depends"

# Every file of the package, against what it should hold.
listing=$(dpkg-deb -c "$deb")
awk '$1 ~ /^[-l]/ { print $6 }' <<<"$listing" | sort >"$work/files.txt"
data=./usr/share/games/ostrelvale/$RESOURCE_FOLDER
{
    echo ./usr/games/ostrelvale
    echo ./usr/share/applications/ostrelvale.desktop
    echo ./usr/share/metainfo/org.ostrelvale.Ostrelvale.metainfo.xml
    for size in 32 48 64 128 256; do
        echo "./usr/share/icons/hicolor/${size}x$size/apps/ostrelvale.png"
    done
    echo ./usr/share/man/man6/ostrelvale.6.gz
    echo ./usr/share/doc/ostrelvale/copyright
    echo ./usr/share/doc/ostrelvale/changelog.gz
    echo ./usr/share/doc/ostrelvale/changelog.Debian.gz
    echo ./usr/share/lintian/overrides/ostrelvale
    for file in "$BUILT_RESOURCES"/*; do
        name=$(basename "$file")
        case $name in
        *.LICENSE.txt) ;;
        *) echo "$data/$name" ;;
        esac
    done
} | sort >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/files.txt" >&2 || fail "the files differ"
grep -Eq '^-rwxr-xr-x .* \./usr/games/ostrelvale$' <<<"$listing" ||
    fail "the program is not executable"

# No font file of its own: the font is a link that lands on fonts-dejavu-core's file.
! awk '$1 ~ /^-/ { print $6 }' <<<"$listing" | grep -Eiq '\.(ttf|otf)$' || fail "a font file of its own"
target=$(awk -v link="$data/$FONT" '$6 == link && $7 == "->" { print $8 }' <<<"$listing")
[ -n "$target" ] || fail "$FONT is not a link"
font=$(realpath -m "${data#.}/$target")
[ "$(dpkg-query -S "$font" 2>/dev/null | cut -d: -f1)" = fonts-dejavu-core ] ||
    fail "$FONT links to $font, no file of fonts-dejavu-core"

doc=$root/usr/share/doc/ostrelvale
# The licence: the copyright file is machine-readable and holds the MIT (Expat) text whole.
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "copyright is not machine-readable"
grep -qx 'License: Expat' "$doc/copyright" || fail "copyright names no Expat licence"
awk '/^License: Expat$/ { text = 1; next } text && /^$/ { text = 0 } text' "$doc/copyright" |
    sed 's/^ //; s/^\.$//' >"$work/copyright-licence"
sed -n '/^Permission is hereby granted/,$p' "$SOURCE_DIR/LICENSE" >"$work/licence"
[ -s "$work/licence" ] || fail "LICENSE holds no MIT text"
diff -u "$work/licence" "$work/copyright-licence" >&2 || fail "copyright lacks the licence's text"
# The latest Debian changelog entry is this version.
grep -q "^ostrelvale ($version) " <<<"$(zcat "$doc/changelog.Debian.gz")" ||
    fail "changelog.Debian.gz does not start with $version"
echo PASS
