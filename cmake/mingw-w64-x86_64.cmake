# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (the posix thread model, since the
# game uses std::thread), against the libraries that scripts/windows.sh builds into a prefix of
# its own. That prefix comes from -DOSTRELVALE_WINDOWS_PREFIX=... or from the environment
# variable of the same name, which scripts/windows.sh sets.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_triplet}-windres)

if(NOT OSTRELVALE_WINDOWS_PREFIX AND DEFINED ENV{OSTRELVALE_WINDOWS_PREFIX})
    set(OSTRELVALE_WINDOWS_PREFIX "$ENV{OSTRELVALE_WINDOWS_PREFIX}")
endif()
# try_compile reads this file again in a project of its own: the prefix must reach it too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OSTRELVALE_WINDOWS_PREFIX)

# Libraries, headers and CMake packages come from the cross root alone, never from the build
# machine's /usr; programs (wine, code generators) are the build machine's own.
set(CMAKE_FIND_ROOT_PATH /usr/${_triplet} ${OSTRELVALE_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Debian's zlib for mingw ships an import library (libz.dll.a) beside libz.a, and FindZLIB
# takes the import library first, which would make the game need zlib1.dll: ask it for the
# archive. (CMAKE_FIND_LIBRARY_SUFFIXES cannot say so here: the Windows platform files set it
# after this file is read.)
set(ZLIB_USE_STATIC_LIBS ON)

# One self-contained .exe: libgcc, libstdc++ and winpthread linked in, no mingw DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests (add_test, gtest_discover_tests) run the .exe under Wine.
find_program(OSTRELVALE_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(OSTRELVALE_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/run-under-wine.sh
                                      ${OSTRELVALE_WINE})
endif()
