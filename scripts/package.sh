#!/usr/bin/env bash
# Installs what is missing, builds the game with Debian's hardening flags (the package preset,
# into build-package/) and makes its Debian package with the build's deb target:
# build-package/package/ostrelvale_<version>-<release>_<architecture>.deb. Two clones of one
# commit make the same bytes.
. "$(dirname "$0")/setup.sh"

install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
build package
echo "The package: $(ls "$ROOT"/build-package/package/*.deb)"
