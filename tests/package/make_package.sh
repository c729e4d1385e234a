#!/usr/bin/env bash
# Makes the Debian package afresh into PACKAGE_DIR with CPACK (the first argument), so the
# package tests never read an old one.
set -euo pipefail
: "${BUILD_DIR:?}" "${PACKAGE_DIR:?}"
rm -rf "$PACKAGE_DIR"
cd "$BUILD_DIR"
"$1" -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$PACKAGE_DIR"
