#!/usr/bin/env bash
# The program's --help, the desktop entry, the metainfo, the package and the manual page all
# give the one same line of what the game is, and it says that two computers can play.
here=$(dirname "$0")
. "$here/lib.sh"
unpack_package
help=$("$root/usr/games/ostrelvale" --help) || fail "--help failed"
# The first paragraph after the usage lines, without its full stop.
description=$(awk 'NF == 0 { blank = 1; next } blank { print; exit }' <<<"$help")
description=${description%.}
[ -n "$description" ] || fail "no description in --help"
grep -q 'two computers' <<<"$description" || fail "the description leaves out two computers"

# same WHERE TEXT: TEXT is the description.
same() { [ "$2" = "$description" ] || fail "$1 says '$2', --help says '$description'"; }
same "the desktop entry's comment" \
    "$(sed -n 's/^Comment=//p' "$root/usr/share/applications/ostrelvale.desktop")"
same "the metainfo's summary" \
    "$(sed -n 's:.*<summary>\(.*\)</summary>.*:\1:p' "$root"/usr/share/metainfo/*.metainfo.xml)"
same "the package's synopsis" "$(dpkg-deb -f "$deb" Description | head -n 1)"
name=$(zcat "$root/usr/share/man/man6/ostrelvale.6.gz" | sed -n '/^\.SH NAME/{n;p;q}')
same "the manual page's name line" "$(sed 's/\\-/-/g; s/^ostrelvale - //' <<<"$name")"
echo PASS
