# Installs what the project needs from Debian's archive and builds the game into build/.
# Sourced by play.sh and test.sh; PACKAGES may name extra packages before sourcing.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# What the game needs to build and run: the compiler and CMake, SFML, Xlib (the display check),
# OpenAL (the sound output check), the font it ships and Mesa's GL drivers for the window.
BUILD_PACKAGES=(cmake g++ make pkg-config libsfml-dev libx11-dev libopenal-dev fonts-dejavu-core
                libgl1-mesa-dri libglx-mesa0)
# What runs the game under a virtual display and looks at its window.
HEADLESS_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick)
# What CPack needs to make the Debian package: dpkg-shlibdeps works out its dependencies.
PACKAGE_PACKAGES=(dpkg-dev)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# install_missing PACKAGE...: installs the packages that are not installed yet, running
# apt-get update once first.
install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

# build DIR [CMAKE OPTION...]: configures and builds the project into DIR.
build() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$ROOT/$dir" "$@" >/dev/null
    cmake --build "$ROOT/$dir" -j "$(nproc)"
}
