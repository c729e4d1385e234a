#!/usr/bin/env bash
# Installs what is missing, builds the game with Debian's hardening flags and makes its Debian
# package, build/package/ostrelvale_<version>-<release>_<architecture>.deb, with CPack.
. "$(dirname "$0")/setup.sh"

install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
hardening_flags hardening
build build -DBUILD_TESTING=OFF "${hardening[@]}"
cd "$ROOT/build"
cpack -G DEB -B "$ROOT/build/package"
echo "The package: $(ls "$ROOT"/build/package/*.deb)"
