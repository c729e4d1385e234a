# Installs what the project needs from Debian's archive and builds the game with a preset.
# Sourced by play.sh, test.sh and the scripts in scripts/ and bench/.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# What the game needs to build and run: the compiler and CMake, SFML, libpng (the pictures'
# decoder), Xlib (the display check), OpenAL (the sound output check), libminiupnpc and
# libnatpmp (which ask the home router to open the port), the font it ships and Mesa's GL
# drivers for the window.
BUILD_PACKAGES=(cmake g++ make pkg-config libsfml-dev libpng-dev libx11-dev libopenal-dev
                libminiupnpc-dev libnatpmp-dev fonts-dejavu-core libgl1-mesa-dri libglx-mesa0)
# What runs the game under a virtual display and looks at its window.
HEADLESS_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick)
# What makes the Debian package: dpkg-shlibdeps (in dpkg-dev) works out its dependencies and
# dpkg-buildflags gives Debian's hardening flags (the presets normal and package use them);
# help2man writes the manual page.
PACKAGE_PACKAGES=(dpkg-dev help2man)

# as_root COMMAND...: runs the command as root: directly when root already, else through sudo,
# else through su, which asks for root's password (Debian installed with a root password has
# no sudo).
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "Root's password, to install packages:" >&2
        su root -c "$(printf '%q ' "$@")"
    fi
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

# build PRESET [BUILD_PRESET]: configures the project with a configure preset of
# CMakePresets.json, into the folder the preset names, and builds it with the build preset of
# the same name or BUILD_PRESET, so a tree is configured the same way whoever builds it.
build() {
    (cd "$ROOT" && cmake --preset "$1" >/dev/null &&
        cmake --build --preset "${2:-$1}" -j "$(nproc)")
}
