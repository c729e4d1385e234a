#!/usr/bin/env bash
# The package's desktop entry is valid, and the program and icon it names are in the package.
here=$(dirname "$0")
. "$here/lib.sh"
unpack_package
entry=$root/usr/share/applications/ostrelvale.desktop
[ -f "$entry" ] || fail "no desktop entry"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate has remarks: $report"

# key NAME [GROUP]: the value of NAME in the group (the main one by default).
key() { sed -n "/^\[${2:-Desktop Entry}\]\$/,/^\[/s/^$1=//p" "$entry"; }
[ "$(key Type)" = Application ] || fail "Type is not Application"
[ "$(key Terminal)" = false ] || fail "Terminal is not false"
[[ "$(key Categories)" == Game\;* ]] || fail "Categories do not start with Game"
# The entry opens invite links: the program is given the link alone.
program=$(key Exec | cut -d' ' -f1)
[ "$(key Exec)" = "$program %u" ] || fail "Exec is not the program with the link: $(key Exec)"
[ -x "$root/usr/games/$program" ] || fail "Exec names no packaged program: $(key Exec)"
[ "$(key MimeType)" = "x-scheme-handler/ostrelvale;" ] || fail "MimeType is $(key MimeType)"
icons=$(find "$root/usr/share/icons/hicolor" -path "*/apps/$(key Icon).png")
[ -n "$icons" ] || fail "Icon names no packaged icon: $(key Icon)"
# The menu's actions: the packaged program started as host or joiner (on the network or the
# internet) or pair.
[ "$(key Actions)" = "serve;internet;join;join-internet;pair;" ] || fail "actions: $(key Actions)"
for action in serve:--serve:"Host a game on the network" \
    internet:"--serve --internet":"Host a game on the internet" \
    join:--join:"Join a game on the network" \
    join-internet:"--join --internet":"Join a game on the internet" \
    pair:--pair:"Two players at this keyboard"; do
    IFS=: read -r id option name <<<"$action"
    [ "$(key Exec "Desktop Action $id")" = "$program $option" ] ||
        fail "action $id runs $(key Exec "Desktop Action $id")"
    [ "$(key Name "Desktop Action $id")" = "$name" ] || fail "action $id is called $(key Name "Desktop Action $id")"
done
echo PASS
