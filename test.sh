#!/usr/bin/env bash
# Installs what is missing, builds the game and runs the whole test suite under a virtual X
# display: once in the normal build, once built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzzers of the position record and of the resource guard
# for a bounded run each.
. "$(dirname "$0")/scripts/setup.sh"

# GoogleTest for the tests; a virtual display and the tools that drive and watch the real game;
# iproute2 for the network namespaces that stand for two computers; clang with its sanitizer
# runtimes for the fuzzer; what checks the desktop entry and makes the package.
TEST_PACKAGES=(googletest libgtest-dev "${HEADLESS_PACKAGES[@]}" iproute2 clang
               libclang-rt-14-dev desktop-file-utils "${PACKAGE_PACKAGES[@]}")
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

build build -DBUILD_TESTING=ON -DOSTRELVALE_WERROR=ON
build build-asan -DBUILD_TESTING=ON -DOSTRELVALE_WERROR=ON -DOSTRELVALE_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=Debug
cmake -S "$ROOT" -B "$ROOT/build-fuzz" -DOSTRELVALE_FUZZ=ON -DOSTRELVALE_WERROR=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$ROOT/build-fuzz" -j "$(nproc)" --target position_message_fuzz resource_guard_fuzz

# One display for the unit tests; the end-to-end tests start their own.
. "$ROOT/scripts/headless.sh"
scratch=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$scratch"' EXIT
headless_session "$scratch"

status=0
ctest --test-dir "$ROOT/build" --output-on-failure -j 2 || status=1
# The GL driver is unloaded at exit with allocations of its own still live; LeakSanitizer
# cannot name it to suppress it, so the leak check is left to the fuzzer, which draws nothing.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$ROOT/build-asan" --output-on-failure -j 2 \
    -LE 'e2e|package' ||
    status=1
# fuzz TARGET CORPUS MAX_LEN: a bounded run of a fuzz target from a copy of its seed corpus.
fuzz() {
    cp -r "$ROOT/tests/common/$2" "$scratch/$2"
    "$ROOT/build-fuzz/tests/$1" -runs=1000000 -max_len="$3" "$scratch/$2" \
        >"$scratch/$1.log" 2>&1 && grep -h '^Done' "$scratch/$1.log" ||
        { tail -n 30 "$scratch/$1.log"; status=1; }
}
fuzz position_message_fuzz fuzz-corpus 256
# The resource guard: picture, font and song headers (the first byte picks the kind).
fuzz resource_guard_fuzz guard-corpus 512

[ $status -eq 0 ] && echo "All tests passed." || echo "Some tests failed."
exit $status
