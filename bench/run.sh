#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs them under a virtual X display of
# their own, from the build directory where the game finds ./ressources/. BUILD_DIR picks
# another build directory.
. "$(dirname "$0")/../scripts/setup.sh"

root=$ROOT
build=${BUILD_DIR:-$root/build}
# The benchmarks are built with the tests, which need GoogleTest; they run under Xvfb.
install_missing "${BUILD_PACKAGES[@]}" googletest libgtest-dev "${HEADLESS_PACKAGES[@]}"

# The benchmarks are built with the tests; play.sh's build leaves both out.
cmake -S "$root" -B "$build" -DBUILD_TESTING=ON >/dev/null
cmake --build "$build" -j 2 --target frame_bench screen_bench sound_bench lockstep_bench \
    delayed_lockstep_bench status_bench resources

. "$root/scripts/headless.sh"
scratch=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$scratch"' EXIT
# A screen large enough for a window four times the view's size.
headless_session "$scratch" 3840x2160

cd "$build"
status=0
"$build/bench/frame_bench" || status=1
echo
"$build/bench/screen_bench" || status=1
echo
"$build/bench/sound_bench" || status=1
echo
"$build/bench/lockstep_bench" || status=1
echo
"$build/bench/delayed_lockstep_bench" || status=1
echo
"$build/bench/status_bench" || status=1
exit $status
