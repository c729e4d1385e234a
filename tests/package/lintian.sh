#!/usr/bin/env bash
# lintian finds nothing in the package: no error, no warning, and no info, pedantic or
# experimental remark but those accepted below, each for the reason given.
here=$(dirname "$0")
. "$here/lib.sh"
work_err=$(mktemp)
trap 'rm -f "$work_err"' EXIT

accepted=(
    # The resource folder's name is the game's own, French spelling, not a typo.
    "I: ostrelvale: spelling-error-in-binary ressources resources [usr/games/ostrelvale]"
    # Built with -D_FORTIFY_SOURCE=2, but the only fortifiable calls (memcpy, memmove, memset)
    # come from the standard library's inlined code, with sizes the compiler cannot know: the
    # case the tag's own description calls a false positive.
    "I: ostrelvale: hardening-no-fortify-functions [usr/games/ostrelvale]"
    # The package ships this override: it is made for players, not uploaded to Debian, so
    # there is no bug asking for it to close.
    "O: ostrelvale: initial-upload-closes-no-bugs [usr/share/doc/ostrelvale/changelog.Debian.gz:1]"
)
if [ "${HARDENED:-}" != 1 ]; then
    # A build configured without the normal or package preset may lack Debian's flags; the
    # package made from it is not the one shipped.
    echo "note: this build lacks Debian's hardening flags (OSTRELVALE_DEB_HARDENING is off)"
    accepted+=("I: ostrelvale: hardening-no-bindnow [usr/games/ostrelvale]")
fi

the_package deb
status=0
report=$(lintian --display-info --pedantic --display-experimental --show-overrides \
    --no-tag-display-limit "$deb" 2>"$work_err") || status=$?
# 1 says it found errors, which the list below shows; anything above says it could not check.
[ $status -le 1 ] || fail "lintian could not check the package: $(cat "$work_err")"
tags=$(grep -E '^[EWIPXO]: ' <<<"$report" || true)
unexpected=$(grep -vxF -f <(printf '%s\n' "${accepted[@]}") <<<"$tags" || true)
[ -z "$unexpected" ] || fail "lintian says:
$unexpected"
echo "lintian: only the accepted remarks:"
echo "$tags"
echo PASS
