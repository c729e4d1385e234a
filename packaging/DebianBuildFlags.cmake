# Debian's build flags, read from dpkg-buildflags once at configure time, for every target of
# the project: fortified functions, the stack protector, full RELRO with bind-now, and the
# source folder mapped to "." so no build path ends up in the program. Run from the source
# folder, since that is the path dpkg-buildflags maps away.
find_program(OSTRELVALE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT OSTRELVALE_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "OSTRELVALE_DEB_HARDENING needs dpkg-buildflags: "
                        "install it with 'apt-get install dpkg-dev'.")
endif()

# deb_build_flags(KIND VAR): the flags of KIND (CFLAGS, CXXFLAGS, CPPFLAGS, LDFLAGS) as a list.
function(deb_build_flags kind var)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${OSTRELVALE_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${var} "${flags}" PARENT_SCOPE)
endfunction()

deb_build_flags(CPPFLAGS cppflags)
deb_build_flags(CFLAGS cflags)
deb_build_flags(CXXFLAGS cxxflags)
deb_build_flags(LDFLAGS ldflags)
add_compile_options(${cppflags} "$<$<COMPILE_LANGUAGE:C>:${cflags}>"
                    "$<$<COMPILE_LANGUAGE:CXX>:${cxxflags}>")
add_link_options(${ldflags})
