#!/usr/bin/env bash
# scripts/package.sh on two clones of the commit checked out here, in folders of different
# path lengths and one after the other, makes the same bytes. Plain builds, without ccache, so
# that nothing is taken from the first build into the second. What is not committed is not
# checked.
here=$(dirname "$0")
. "$here/lib.sh"
: "${SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER SOURCE_DATE_EPOCH
export CCACHE_DISABLE=1
commit=$(git -C "$SOURCE_DIR" rev-parse HEAD) || fail "no commit in $SOURCE_DIR"

# make_package FOLDER: clones the commit into FOLDER and stores its package's path in deb.
make_package() {
    git clone -q --no-checkout "$SOURCE_DIR" "$1" && git -C "$1" checkout -q "$commit" ||
        fail "cannot clone $commit into $1"
    "$1/scripts/package.sh" >"$1.log" 2>&1 || { tail -n 30 "$1.log" >&2; fail "package.sh in $1"; }
    local debs=("$1"/build-package/package/*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "not one package in $1: ${debs[*]}"
    deb=${debs[0]}
}
make_package "$work/a"
first=$deb
make_package "$work/second-clone-in-a-longer-folder"
second=$deb

[ "$(basename "$first")" = "$(basename "$second")" ] ||
    fail "named differently: $(basename "$first") and $(basename "$second")"
if ! cmp -s "$first" "$second"; then
    # The details may fail in their turn; the verdict is the last line either way.
    {
        echo "The two packages differ. Their listings:"
        diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second")
        echo "Files that differ:"
        mkdir "$work/x" "$work/y"
        dpkg-deb -R "$first" "$work/x" && dpkg-deb -R "$second" "$work/y"
        diff -rq --no-dereference "$work/x" "$work/y"
        echo "First differing bytes (offset, octal values):"
        cmp -l "$first" "$second" | head -n 10
    } >&2 || true
    fail "the package is not reproducible"
fi
echo "both clones made $(basename "$first"), $(stat -c %s "$first") bytes alike"
echo PASS
