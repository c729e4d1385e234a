#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (the bench build preset, in the normal build
# build/) and runs them under a virtual X display of their own, from the build directory where
# the game finds ./ressources/.
. "$(dirname "$0")/../scripts/setup.sh"

# The benchmarks are built with the tests, which need GoogleTest, and with Debian's flags as the
# normal preset has them, from dpkg-dev; they run under Xvfb.
install_missing "${BUILD_PACKAGES[@]}" googletest libgtest-dev dpkg-dev "${HEADLESS_PACKAGES[@]}"
build normal bench

. "$ROOT/scripts/headless.sh"
scratch=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$scratch"' EXIT
# A screen large enough for a window four times the view's size.
headless_session "$scratch" 3840x2160

build=$ROOT/build
cd "$build"
status=0
for bench in frame_bench screen_bench sound_bench lockstep_bench delayed_lockstep_bench free_pace_bench \
    status_bench; do
    [ "$bench" = frame_bench ] || echo
    "$build/bench/$bench" || status=1
done
exit $status
