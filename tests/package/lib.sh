# Shared by the package tests: PACKAGE_DIR holds the one package the first test made.
set -euo pipefail
: "${PACKAGE_DIR:?}"

# the_package VAR: stores the path of the package in VAR.
the_package() {
    local _debs=("$PACKAGE_DIR"/*.deb)
    [ ${#_debs[@]} -eq 1 ] && [ -f "${_debs[0]}" ] ||
        { echo "FAIL: expected one package in $PACKAGE_DIR, found: ${_debs[*]}" >&2; exit 1; }
    printf -v "$1" '%s' "${_debs[0]}"
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# unpack_package: sets deb to the package, and root to the tree it installs, unpacked into
# work, a scratch folder removed on exit.
unpack_package() {
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    the_package deb
    root=$work/root
    dpkg-deb -x "$deb" "$root"
}
