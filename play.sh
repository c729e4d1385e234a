#!/usr/bin/env bash
# Installs what is missing, builds the game with its resources (the play preset, into
# build-play/) and starts it; the arguments go to the game (./play.sh --connect HOST,
# ./play.sh --help).
. "$(dirname "$0")/scripts/setup.sh"

install_missing "${BUILD_PACKAGES[@]}"
build play
cd "$ROOT/build-play"
exec ./ostrelvale "$@"
