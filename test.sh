#!/usr/bin/env bash
# Installs what is missing, builds the game and runs the whole test suite under a virtual X
# display: once in the normal build, once built with AddressSanitizer and
# UndefinedBehaviorSanitizer, once in the Windows build under Wine, then the fuzzers of the
# position record and of the resource guard for a bounded run each.
. "$(dirname "$0")/scripts/setup.sh"

# GoogleTest for the tests; a virtual display and the tools that drive and watch the real game;
# iproute2 for the network namespaces that stand for two computers, and a home router among
# them: nftables for its address translation and miniupnpd (its nftables build alone, which
# starts no daemon) to forward a port when asked; xclip to read and fill the clipboard and
# xdg-utils to open an invite link as a desktop does; clang with its sanitizer runtimes for the
# fuzzer; what makes the package and checks it as Debian would: its desktop entry, its
# metainfo, its manual page and lintian.
TEST_PACKAGES=(googletest libgtest-dev "${HEADLESS_PACKAGES[@]}" iproute2 nftables
               miniupnpd-nftables xclip xdg-utils clang libclang-rt-14-dev "${PACKAGE_PACKAGES[@]}"
               desktop-file-utils appstream man-db lintian)
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

# The three configurations are CMake presets (CMakePresets.json): normal, asan and fuzz. The
# normal build has Debian's hardening flags, as the package does, since its tests make one.
for preset in normal asan fuzz; do
    build "$preset"
done
cd "$ROOT"

# The Windows game: its libraries cross-built once into a cache outside the tree, then the game,
# its tests and its zip (scripts/windows.sh), and Wine's Windows folder. Its end-to-end tests run
# with the normal build's, which these name; its unit tests run under Wine below.
. "$ROOT/scripts/windows.sh"
WINDOWS_ZIP=$(windows_game)
windows_wine
export WINDOWS_ZIP WINE=$WINDOWS_WINE WINE_TEMPLATE=$WINEPREFIX

# One display for the unit tests; the end-to-end tests start their own.
. "$ROOT/scripts/headless.sh"
scratch=$(mktemp -d)
# Wine's server outlives the last Windows program by a little: it goes before the display.
trap 'windows_stop_wine; stop_xvfb; rm -rf "$scratch"' EXIT
headless_session "$scratch"

status=0
ctest --preset normal || status=1
# The asan preset leaves the leak check off: the GL driver is unloaded at exit with allocations
# of its own still live, which LeakSanitizer cannot name to suppress, so the leak check is left
# to the fuzzer, which draws nothing.
ctest --preset asan || status=1
windows_keep_wine
ctest --preset windows || status=1
# fuzz TARGET CORPUS MAX_LEN: a bounded run of a fuzz target from a copy of its seed corpus
# (a folder under tests/).
fuzz() {
    cp -r "$ROOT/tests/$2" "$scratch/${2##*/}"
    "$ROOT/build-fuzz/tests/$1" -runs=1000000 -max_len="$3" "$scratch/${2##*/}" \
        >"$scratch/$1.log" 2>&1 && grep -h '^Done' "$scratch/$1.log" ||
        { tail -n 30 "$scratch/$1.log"; status=1; }
}
fuzz position_message_fuzz common/fuzz-corpus 256
# The resource guard: picture, font and song headers (the first byte picks the kind).
fuzz resource_guard_fuzz resources/guard-corpus 512

[ $status -eq 0 ] && echo "All tests passed." || echo "Some tests failed."
exit $status
