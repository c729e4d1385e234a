#!/usr/bin/env bash
# scripts/windows.sh on two clones of the commit checked out here, in folders of different path
# lengths and one after the other, makes the same zip and the same installer. The libraries come
# from the one cache, as they do for every build of a machine; the game is built anew in each
# clone.
: "${SOURCE_DIR:?}"
set -euo pipefail
# Part of the Windows tests, which run where ./test.sh made the Windows build.
[ -f "${WINDOWS_ZIP:-}" ] || { echo "SKIP: no Windows build in this run (WINDOWS_ZIP)"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset SOURCE_DATE_EPOCH
commit=$(git -C "$SOURCE_DIR" rev-parse HEAD) || fail "no commit in $SOURCE_DIR"

# make_zip FOLDER: clones the commit into FOLDER and stores its zip's path in zip.
make_zip() {
    git clone -q --no-checkout "$SOURCE_DIR" "$1" && git -C "$1" checkout -q "$commit" ||
        fail "cannot clone $commit into $1"
    zip=$("$1/scripts/windows.sh" zip 2>"$1.log") || { tail -n 30 "$1.log" >&2; fail "windows.sh in $1"; }
    [ -f "$1/build-windows/package/${zip##*/}" ] || fail "no zip in $1: $zip"
    [ -f "${zip%.zip}-setup.exe" ] || fail "no installer beside $zip"
}
make_zip "$work/a"
first=$zip
make_zip "$work/second-clone-in-a-longer-folder"
second=$zip

[ "${first##*/}" = "${second##*/}" ] || fail "named differently: ${first##*/} and ${second##*/}"
if ! cmp -s "$first" "$second"; then
    {
        echo "The two zips differ. Files that differ:"
        mkdir "$work/x" "$work/y"
        (cd "$work/x" && cmake -E tar xf "$first") && (cd "$work/y" && cmake -E tar xf "$second")
        diff -rq "$work/x" "$work/y"
        cmp -l "$first" "$second" | head -n 10
    } >&2 || true
    fail "the Windows zip is not reproducible"
fi
echo "both clones made ${first##*/}, $(stat -c %s "$first") bytes alike"
# The installer holds the same files, in the same order, with the same times.
cmp -s "${first%.zip}-setup.exe" "${second%.zip}-setup.exe" ||
    fail "the Windows installer is not reproducible"
echo "and ${first##*/}: its installer too, $(stat -c %s "${first%.zip}-setup.exe") bytes alike"
echo PASS
