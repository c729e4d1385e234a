#!/usr/bin/env bash
# The package's AppStream metainfo passes appstreamcli validate (without the network, which
# the tests never use), names the desktop entry and the program the package holds, and its
# licences are MIT.
here=$(dirname "$0")
. "$here/lib.sh"
unpack_package
metainfo=$(find "$root/usr/share/metainfo" -name '*.metainfo.xml')
[ "$(wc -l <<<"$metainfo")" -eq 1 ] && [ -f "$metainfo" ] || fail "not one metainfo file: $metainfo"
report=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) ||
    fail "appstreamcli validate: $report"

tag() { sed -n "s:.*<$1>\\(.*\\)</$1>.*:\\1:p" "$metainfo"; }
[ "$(basename "$metainfo")" = "$(tag id).metainfo.xml" ] || fail "file not named after $(tag id)"
[ "$(tag metadata_license)" = MIT ] || fail "metadata_license $(tag metadata_license)"
[ "$(tag project_license)" = MIT ] || fail "project_license $(tag project_license)"
desktop=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")
[ -f "$root/usr/share/applications/$desktop" ] || fail "launches no packaged entry: $desktop"
[ -x "$root/usr/games/$(tag binary)" ] || fail "provides no packaged program: $(tag binary)"
grep -q '<screenshot type="default">' "$metainfo" || fail "no screenshot"
echo PASS
