#!/usr/bin/env bash
# Installs what is missing, builds the game and makes its Debian package,
# build/ostrelvale_<version>_<architecture>.deb, with CPack.
. "$(dirname "$0")/setup.sh"

install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
build build -DBUILD_TESTING=OFF
cd "$ROOT/build"
cpack -G DEB
