#!/usr/bin/env bash
# The package's desktop entry is valid, and the program and icon it names are in the package.
here=$(dirname "$0")
. "$here/lib.sh"
unpack_package
entry=$root/usr/share/applications/ostrelvale.desktop
[ -f "$entry" ] || fail "no desktop entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate has remarks: $report"

key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Type)" = Application ] || fail "Type is not Application"
[ "$(key Terminal)" = false ] || fail "Terminal is not false"
[[ "$(key Categories)" == Game\;* ]] || fail "Categories do not start with Game"
[ -x "$root/usr/games/$(key Exec)" ] || fail "Exec names no packaged program: $(key Exec)"
icons=$(find "$root/usr/share/icons/hicolor" -path "*/apps/$(key Icon).png")
[ -n "$icons" ] || fail "Icon names no packaged icon: $(key Icon)"
echo PASS
