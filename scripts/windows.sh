#!/usr/bin/env bash
# Cross-builds the game for 64-bit Windows with Debian's mingw-w64. First the libraries the game
# links: built from Debian's own source packages (with Debian's patches) as static archives,
# into one prefix kept in a cache outside the tree, keyed by the sources' versions, the
# compilers' and the recipes below, so a second run finds it and builds nothing. Then the game
# with the resources and the icon of this machine's play build, its zip and its installer.
# Sourced for its functions; run, it makes the zip and the installer beside it and prints the
# zip's path:
#   scripts/windows.sh [game|zip|dependencies]   (game: with the tests; zip: the zip and the
#                                                 installer alone)
. "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# What Wine recommends for a windowed game, and opens as it runs it, which an install without
# recommends leaves out: GL, and the X extensions of screen modes, pictures with alpha, cursors,
# input and windows side by side.
WINE_X_PACKAGES=(libgl1 libxrandr2 libxrender1 libxcursor1 libxi6 libxinerama1 libxcomposite1
                 libxfixes3 libxxf86vm1)
# The cross compilers of the posix thread model (the game uses std::thread), zlib already built
# for mingw, Wine to run what is built (its 64-bit loader alone: nothing here is 32-bit),
# dpkg-dev for dpkg-source and dpkg-parsechangelog, the keyring apt checks the sources with,
# CMake with Ninja to build, Info-ZIP's zip for the zip and NSIS for the installer.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
                  wine64 dpkg-dev debian-archive-keyring cmake ninja-build xz-utils zip nsis
                  "${HEADLESS_PACKAGES[@]}" fonts-dejavu-core libgl1-mesa-dri libglx-mesa0
                  "${WINE_X_PACKAGES[@]}")
WINDOWS_CACHE=${OSTRELVALE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ostrelvale/windows}
WINDOWS_TOOLCHAIN=$ROOT/cmake/mingw-w64-x86_64.cmake
WINDOWS_TRIPLET=x86_64-w64-mingw32
WINDOWS_WINE=/usr/lib/wine/wine64
# Source packages in build order: each comes after what it links. No OpenAL Soft: the Windows
# game plays its sound through winmm, decoded by libvorbis; no libnatpmp: it asks the router by
# UPnP alone.
WINDOWS_SOURCES=(libogg libvorbis libpng1.6 freetype libsfml miniupnpc googletest)
# The licence texts of what the game links in, which the zip ships beside it: the name it is
# shipped under, then the files of its source that hold it. GoogleTest links only the tests.
declare -A WINDOWS_LICENCES=([libogg]="Ogg COPYING" [libvorbis]="Vorbis COPYING"
                             [libpng1.6]="libpng LICENSE" [freetype]="FreeType LICENSE.TXT docs/FTL.TXT"
                             [libsfml]="SFML license.md" [miniupnpc]="miniupnpc LICENSE")
# And of what the compilers link in, from their Debian packages: zlib, mingw-w64's runtime
# (winpthreads among it) and GCC's runtime libraries with their exception.
declare -A WINDOWS_RUNTIME_LICENCES=([zlib]=libz-mingw-w64-dev [mingw-w64]=mingw-w64-x86-64-dev
                                     [GCC]=gcc-mingw-w64-base)
# The archive the sources come from, in a list of the build's own: the machine's apt
# configuration is left as it is. Security and updates carry the fixed versions Debian ships.
WINDOWS_APT_SOURCES="deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main"

# windows_step MESSAGE...: says which step runs now (on stderr: stdout carries answers).
windows_step() {
    echo "==> $*" >&2
}

# windows_fail MESSAGE...: stops the build with a message saying what went wrong.
windows_fail() {
    echo "windows.sh: error: $*" >&2
    exit 1
}

# windows_apt COMMAND [ARGUMENT...]: apt-get with the build's own sources list, package lists
# and download cache, all under the cache folder.
windows_apt() {
    apt-get -q -o Dir::Etc::SourceList="$WINDOWS_CACHE/apt/sources.list" \
        -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$WINDOWS_CACHE/apt/lists" \
        -o Dir::Cache="$WINDOWS_CACHE/apt/cache" "$@"
}

# windows_update_sources: refreshes the build's own list of Debian's source packages. Offline,
# the list from the last run is kept, so a cached prefix can still be found.
windows_update_sources() {
    mkdir -p "$WINDOWS_CACHE/apt/lists/partial" "$WINDOWS_CACHE/apt/cache/archives/partial" \
        "$WINDOWS_CACHE/sources"
    printf '%s\n' "$WINDOWS_APT_SOURCES" >"$WINDOWS_CACHE/apt/sources.list"
    windows_step "Reading Debian's list of source packages"
    if ! windows_apt update >"$WINDOWS_CACHE/apt/update.log" 2>&1; then
        compgen -G "$WINDOWS_CACHE/apt/lists/*Sources*" >/dev/null ||
            windows_fail "apt-get update of the build's own sources failed" \
                "(see $WINDOWS_CACHE/apt/update.log)"
        echo "   (cannot reach the archive: using the list of the last run)" >&2
    fi
}

# windows_source_version PACKAGE: prints the version of the source package that apt-get source
# would fetch (the newest of the lists).
windows_source_version() {
    local dsc
    # Each line is 'URL' FILE SIZE HASH; FILE is the name unquoted (the URL has + as %2b).
    dsc=$(windows_apt source --print-uris "$1" 2>/dev/null | awk '$2 ~ /\.dsc$/ { print $2; exit }')
    [ -n "$dsc" ] || windows_fail "source package $1 is not in the lists of $WINDOWS_APT_SOURCES"
    dsc=${dsc%.dsc}
    echo "${dsc#*_}"
}

# windows_unpack PACKAGE VERSION DIR: downloads the source package once (into the cache) and
# unpacks it into DIR with Debian's patches applied.
windows_unpack() {
    local dsc="$WINDOWS_CACHE/sources/${1}_${2#*:}.dsc"
    if [ ! -f "$dsc" ]; then
        (cd "$WINDOWS_CACHE/sources" && windows_apt source --download-only "$1=$2" \
            >"$WINDOWS_CACHE/sources/$1.log" 2>&1) ||
            windows_fail "could not download $1 $2 (see $WINDOWS_CACHE/sources/$1.log)"
    fi
    # apt has checked every file against the archive's signed index; dpkg-source would only
    # warn that it has no keyring for the uploader's signature.
    dpkg-source --no-check -x "$dsc" "$3" >"$3.unpack.log" 2>&1 ||
        windows_fail "dpkg-source -x $dsc failed (see $3.unpack.log)"
}

# windows_cmake SOURCE_DIR [CMAKE_ARGUMENT...]: configures, builds and installs one library into
# the prefix as a static archive, its compiler output free of the build's own paths and dates.
# Runs in the package's work folder; its output goes to build.log there.
windows_cmake() {
    local src=$1 build=$PWD/build
    shift
    cmake -S "$src" -B "$build" -G Ninja --toolchain "$WINDOWS_TOOLCHAIN" \
        -DOSTRELVALE_WINDOWS_PREFIX="$WINDOWS_PREFIX" -DCMAKE_INSTALL_PREFIX="$WINDOWS_PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
        -DCMAKE_C_FLAGS="-ffile-prefix-map=$PWD=." -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$PWD=." \
        "$@" >>build.log 2>&1 &&
        cmake --build "$build" -j "$(nproc)" >>build.log 2>&1 &&
        cmake --install "$build" >>build.log 2>&1
}

# windows_edit FILE SED_SCRIPT: edits a source file in place, and stops if nothing changed (a
# new version the edit no longer fits).
windows_edit() {
    cp "$1" "$1.orig"
    sed -i "$2" "$1"
    ! cmp -s "$1" "$1.orig" || windows_fail "$2 changed nothing in $1"
}

# The recipes, one a package: windows_recipe_NAME SOURCE_DIR. Their text is part of the cache
# key, so changing one builds the prefix anew.
windows_recipe_libogg() {
    windows_cmake "$1" -DINSTALL_DOCS=OFF
}
windows_recipe_libvorbis() {
    windows_cmake "$1"
}
# libpng with mingw's zlib (libz.a: the toolchain file finds static archives only); no tools,
# no tests.
windows_recipe_libpng1.6() {
    windows_cmake "$1" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}
# FreeType without any optional library: SFML's static configuration links libfreetype.a alone
# and would not add zlib, libpng, bzip2, HarfBuzz or Brotli after it. Nor its own copy of zlib's
# inflate (for .gz fonts, which the game has none of): in 2.12.1 that copy leaves zlib's names
# global, and they clash with libz.a, which libpng needs, at the game's link.
windows_recipe_freetype() {
    windows_edit "$1/include/freetype/config/ftoption.h" \
        's|^#define FT_CONFIG_OPTION_USE_ZLIB$|/* #undef FT_CONFIG_OPTION_USE_ZLIB */|'
    windows_cmake "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
# SFML's system, window, graphics and network modules against the FreeType above; no audio
# (it needs OpenAL), no examples, no documentation. Its static configuration names the GL
# library "OpenGL32", which a Windows linker finds whatever the case but mingw's on Linux does
# not: mingw-w64 ships libopengl32.a.
windows_recipe_libsfml() {
    windows_edit "$1/cmake/SFMLConfigDependencies.cmake.in" 's/"OpenGL32"/"opengl32"/'
    windows_cmake "$1" -DSFML_USE_SYSTEM_DEPS=ON -DSFML_BUILD_AUDIO=OFF \
        -DSFML_BUILD_EXAMPLES=OFF -DSFML_BUILD_DOC=OFF -DSFML_INSTALL_PKGCONFIG_FILES=OFF
}
# The library alone; its CMake package gives users MINIUPNP_STATICLIB, without which its
# headers declare every function as imported from a DLL.
windows_recipe_miniupnpc() {
    windows_cmake "$1" -DUPNPC_BUILD_STATIC=ON -DUPNPC_BUILD_SHARED=OFF -DUPNPC_BUILD_TESTS=OFF \
        -DUPNPC_BUILD_SAMPLE=OFF
}
windows_recipe_googletest() {
    windows_cmake "$1" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

# windows_toolchain_id: prints what the built archives depend on besides their sources: the
# cross compilers', binutils', mingw-w64's headers and zlib's Debian versions, CMake's and the
# toolchain file.
windows_toolchain_id() {
    "$WINDOWS_TRIPLET-g++-posix" --version | head -n 1
    dpkg-query -W g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
        binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev libz-mingw-w64-dev cmake ninja-build
    cat "$WINDOWS_TOOLCHAIN"
}

# windows_licence PACKAGE SOURCE_DIR: copies the licence of a package the game links in into
# licences/ of the prefix, under the name it is shipped under.
windows_licence() {
    local entry=${WINDOWS_LICENCES[$1]:-} file
    [ -n "$entry" ] || return 0
    mkdir -p "$WINDOWS_PREFIX/licences"
    read -r -a entry <<<"$entry"
    for file in "${entry[@]:1}"; do
        [ -f "$2/$file" ] || windows_fail "$1 has no licence file $file"
        cat "$2/$file"
    done >"$WINDOWS_PREFIX/licences/${entry[0]}.txt"
}

# windows_build_package NAME VERSION: builds one source package into the prefix, in a work
# folder that is removed once it is installed.
windows_build_package() {
    local work="$WINDOWS_PREFIX.work/$1" start=$SECONDS
    windows_step "Building $1 $2 for Windows"
    rm -rf "$work"
    mkdir -p "$work"
    windows_unpack "$1" "$2" "$work/src"
    # Dates written into what is built are the source's own (the last changelog entry's).
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$work/src/debian/changelog" -STimestamp)
    export SOURCE_DATE_EPOCH
    if ! (cd "$work" && "windows_recipe_$1" "$work/src"); then
        tail -n 40 "$work/build.log" >&2
        windows_fail "building $1 $2 failed (whole log: $work/build.log)"
    fi
    windows_licence "$1" "$work/src"
    echo "   $1 built in $((SECONDS - start)) s" >&2
    echo "$1 $2" >"$WINDOWS_PREFIX/.built-$1"
    rm -rf "$work"
}

# windows_dependencies: makes sure the prefix of the Windows libraries is built, exports its
# path as OSTRELVALE_WINDOWS_PREFIX (which the toolchain file reads) and prints it.
windows_dependencies() {
    local package version versions=() key name
    install_missing "${WINDOWS_PACKAGES[@]}"
    windows_update_sources
    for package in "${WINDOWS_SOURCES[@]}"; do
        version=$(windows_source_version "$package")
        versions+=("$package $version")
    done
    # The key: the sources' versions, the toolchain's and the recipes' own text.
    key=$( { printf '%s\n' "${versions[@]}"; windows_toolchain_id
             declare -f windows_cmake windows_edit windows_licence
             declare -p WINDOWS_LICENCES WINDOWS_RUNTIME_LICENCES
             for package in "${WINDOWS_SOURCES[@]}"; do declare -f "windows_recipe_$package"; done
           } | sha256sum | cut -c1-16)
    WINDOWS_PREFIX="$WINDOWS_CACHE/deps-$key"
    export OSTRELVALE_WINDOWS_PREFIX="$WINDOWS_PREFIX"
    if [ -f "$WINDOWS_PREFIX/.complete" ]; then
        windows_step "Windows libraries up to date in $WINDOWS_PREFIX"
    else
        mkdir -p "$WINDOWS_PREFIX"
        # A run that stopped half-way goes on from the package it stopped at.
        for package in "${versions[@]}"; do
            [ "$(cat "$WINDOWS_PREFIX/.built-${package%% *}" 2>/dev/null)" = "$package" ] &&
                continue
            windows_build_package "${package% *}" "${package#* }"
        done
        for name in "${!WINDOWS_RUNTIME_LICENCES[@]}"; do
            cp "/usr/share/doc/${WINDOWS_RUNTIME_LICENCES[$name]}/copyright" \
                "$WINDOWS_PREFIX/licences/$name.txt"
        done
        printf '%s\n' "${versions[@]}" >"$WINDOWS_PREFIX/.complete"
        rm -rf "$WINDOWS_PREFIX.work"
        # The prefixes of other keys are outdated: only this one is used from now on.
        find "$WINDOWS_CACHE" -mindepth 1 -maxdepth 1 -name 'deps-*' ! -name "deps-$key*" \
            -exec rm -rf {} +
        windows_step "Windows libraries ready in $WINDOWS_PREFIX"
    fi
    echo "$WINDOWS_PREFIX"
}

# windows_wine: sets up Wine's environment (WINEPREFIX, quiet, no offer to install Mono or
# Gecko) with a Windows folder kept in the cache, made once per Wine version. There is no sound
# card here: without Wine's ALSA driver, waveOutOpen finds no device and says so, as on a
# Windows machine without one, instead of ALSA's complaints on every start.
windows_wine() {
    local version start=$SECONDS
    version=$(dpkg-query -W -f='${Version}' wine64)
    export WINEPREFIX="$WINDOWS_CACHE/wine-$version" WINEDEBUG=-all \
        WINEDLLOVERRIDES='mscoree,mshtml,winealsa.drv='
    [ -f "$WINEPREFIX/.ready" ] && return 0
    windows_step "Making Wine's Windows folder in $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    # wineboot comes back before the server has written the registry: wait for it to stop.
    (unset DISPLAY; timeout 300 "$WINDOWS_WINE" wineboot -i >"$WINDOWS_CACHE/wineboot.log" 2>&1 &&
        timeout 60 "${WINDOWS_WINE%/*}/wineserver64" -w) ||
        windows_fail "wineboot failed (see $WINDOWS_CACHE/wineboot.log)"
    touch "$WINEPREFIX/.ready"
    echo "   made in $((SECONDS - start)) s" >&2
}

# windows_keep_wine: starts Wine's server of the Windows folder to stay until windows_stop_wine,
# so that the many short programs of a test run never meet one that is shutting down.
windows_keep_wine() {
    "${WINDOWS_WINE%/*}/wineserver64" -p
}

# windows_stop_wine: ends Wine's server of the Windows folder, and every program of it.
windows_stop_wine() {
    timeout 30 "${WINDOWS_WINE%/*}/wineserver64" -k 2>/dev/null || true
}

# windows_game [BUILD_PRESET]: builds the game for Windows, its tests, its zip and its installer
# (the presets windows, or the zip and the installer alone with windows-zip), with the resource
# folder and the icon file that the generator of this machine's play build makes; prints the
# zip's path.
windows_game() {
    # The builds' logs, in the build folder of the Windows game.
    WINDOWS_LOGS=$ROOT/build-windows/logs
    windows_dependencies >/dev/null
    mkdir -p "$WINDOWS_LOGS"
    install_missing "${BUILD_PACKAGES[@]}"
    windows_step "Painting the resources and the icon in this machine's play build"
    build play resources >"$WINDOWS_LOGS/play.log" 2>&1 || {
        tail -n 40 "$WINDOWS_LOGS/play.log" >&2
        windows_fail "the resources did not build (see $WINDOWS_LOGS/play.log)"
    }
    windows_step "Building the game for Windows"
    # Configured anew each time: a prefix of an earlier key must not stay in the cache.
    rm -f "$ROOT/build-windows/CMakeCache.txt"
    build windows "${1:-windows}" >"$WINDOWS_LOGS/windows.log" 2>&1 || {
        tail -n 40 "$WINDOWS_LOGS/windows.log" >&2
        windows_fail "the Windows game did not build (see $WINDOWS_LOGS/windows.log)"
    }
    local zips=("$ROOT"/build-windows/package/*.zip)
    [ ${#zips[@]} -eq 1 ] && [ -f "${zips[0]}" ] || windows_fail "not one zip: ${zips[*]}"
    [ -f "${zips[0]%.zip}-setup.exe" ] || windows_fail "no installer beside ${zips[0]}"
    windows_step "Made ${zips[0]} and ${zips[0]%.zip}-setup.exe"
    echo "${zips[0]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    case ${1:-game} in
    dependencies) windows_dependencies >/dev/null ;;
    game) windows_game ;;
    zip) windows_game windows-zip ;;
    *) echo "usage: $0 [game|zip|dependencies]" >&2; exit 2 ;;
    esac
fi
