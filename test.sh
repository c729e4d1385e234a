#!/usr/bin/env bash
# Installs what is missing, builds the game and runs the whole test suite under a virtual X
# display: once in the normal build, once built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the fuzzer of the position record for a bounded run.
. "$(dirname "$0")/scripts/setup.sh"

# GoogleTest for the tests; a virtual display, xdotool, xwininfo and ImageMagick to drive and
# watch the real game; iproute2 for the network namespaces that stand for two computers; clang
# with its sanitizer runtimes for the fuzzer.
TEST_PACKAGES=(googletest libgtest-dev xvfb xauth xdotool x11-utils imagemagick iproute2 clang
               libclang-rt-14-dev)
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

build build -DBUILD_TESTING=ON -DOSTRELVALE_WERROR=ON
build build-asan -DBUILD_TESTING=ON -DOSTRELVALE_WERROR=ON -DOSTRELVALE_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=Debug
cmake -S "$ROOT" -B "$ROOT/build-fuzz" -DOSTRELVALE_FUZZ=ON -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$ROOT/build-fuzz" -j "$(nproc)" --target position_message_fuzz

# One display for the unit tests; the end-to-end tests start their own.
. "$ROOT/scripts/headless.sh"
scratch=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$scratch"' EXIT
headless_session "$scratch"

status=0
ctest --test-dir "$ROOT/build" --output-on-failure -j 2 || status=1
# The GL driver is unloaded at exit with allocations of its own still live; LeakSanitizer
# cannot name it to suppress it, so the leak check is left to the fuzzer, which draws nothing.
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir "$ROOT/build-asan" --output-on-failure -j 2 -LE e2e ||
    status=1
cp -r "$ROOT/tests/common/fuzz-corpus" "$scratch/corpus"
"$ROOT/build-fuzz/tests/position_message_fuzz" -runs=1000000 -max_len=256 "$scratch/corpus" \
    >"$scratch/fuzz.log" 2>&1 && grep -h '^Done' "$scratch/fuzz.log" ||
    { tail -n 30 "$scratch/fuzz.log"; status=1; }

[ $status -eq 0 ] && echo "All tests passed." || echo "Some tests failed."
exit $status
