#!/usr/bin/env bash
# The package's manual page renders with man, is found as `man 6 ostrelvale` in the tree the
# package installs, and carries the program's own --help: every option and key it lists.
here=$(dirname "$0")
. "$here/lib.sh"
unpack_package
page=$root/usr/share/man/man6/ostrelvale.6.gz
[ -f "$page" ] || fail "no manual page in section 6"
rendered=$(MANWIDTH=80 man -l "$page" 2>"$work/man.err") || fail "man -l: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man -l complains: $(cat "$work/man.err")"
found=$(MANWIDTH=80 MANPATH=$root/usr/share/man man 6 ostrelvale 2>&1) ||
    fail "man 6 ostrelvale: $found"
[ "$found" = "$rendered" ] || fail "man 6 ostrelvale finds another page"

for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES COPYRIGHT; do
    grep -qx "$section" <<<"$rendered" || fail "no $section section"
done
grep -A1 -x NAME <<<"$rendered" | grep -Eq 'ostrelvale +- ' || fail "no name line"
grep -Eq '^Ostrelvale [0-9.]+ ' <<<"$rendered" || fail "no version in the footer"
# Every option and key the program's --help names is in the page.
help=$("$root/usr/games/ostrelvale" --help) || fail "--help failed"
options=$(grep -Eo -- '^  +(--[a-z]+|arrow keys|[A-Z]) ' <<<"$help" | sed 's/^ *//; s/ $//')
[ "$(wc -l <<<"$options")" -ge 6 ] || fail "too few options found in --help: $options"
while read -r option; do
    grep -qF -- "$option" <<<"$rendered" || fail "the page lacks $option"
done <<<"$options"
# The synopsis holds every option of the usage lines, wrapped or not.
synopsis=$(sed -n '/^SYNOPSIS$/,/^DESCRIPTION$/p' <<<"$rendered")
usage=$(sed -n '/^Usage:/,/^$/p' <<<"$help")
for option in $(grep -Eo -- '--[a-z]+' <<<"$usage"); do
    grep -qF -- "$option" <<<"$synopsis" || fail "the synopsis lacks $option"
done
echo PASS
