# cmake -DSTAGE=... -DINSTALLER=... -DWORK=... -DNAME=... -DVERSION=... -DICON=...
#       -DSHORTCUTS=... -DUNSHORTCUTS=... -DSCRIPT=... -DMAKENSIS=... -P MakeInstaller.cmake
# Makes the installer INSTALLER of the files laid out in STAGE with NSIS's script SCRIPT: the
# lines that install each file and remove it are written into WORK, in the order of their
# names, so the same files make the same bytes. makensis stores each file's time, which the zip
# has set to the commit's, and nothing of the build's own time or folders.
include(${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake)
require_arguments(MakeInstaller.cmake STAGE INSTALLER WORK NAME VERSION ICON SHORTCUTS UNSHORTCUTS SCRIPT MAKENSIS)
if(NOT IS_DIRECTORY "${STAGE}")
    message(FATAL_ERROR "No files of the Windows game in ${STAGE}")
endif()

# nsis_path PATH VAR: PATH relative to the installed folder as NSIS writes it.
function(nsis_path path var)
    string(REPLACE "/" "\\" path "${path}")
    set(${var} "$INSTDIR\\${path}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
set(install "")
set(remove "")
set(folders "")
set(folder "-")
foreach(file IN LISTS files)
    get_filename_component(this_folder "${file}" DIRECTORY)
    if(NOT this_folder STREQUAL folder)
        set(folder "${this_folder}")
        if(folder STREQUAL "")
            string(APPEND install "SetOutPath \"$INSTDIR\"\n")
        else()
            nsis_path("${folder}" out)
            string(APPEND install "SetOutPath \"${out}\"\n")
            list(APPEND folders "${folder}")
        endif()
    endif()
    nsis_path("${file}" installed)
    string(APPEND install "File \"${STAGE}/${file}\"\n")
    string(APPEND remove "Delete \"${installed}\"\n")
endforeach()
# The folders once empty, the deepest first.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    nsis_path("${folder}" out)
    string(APPEND remove "RMDir \"${out}\"\n")
endforeach()
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/files.nsh" "${install}")
file(WRITE "${WORK}/remove.nsh" "${remove}")

file(REMOVE "${INSTALLER}")
execute_process(
    COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
            "-DNAME=${NAME}" "-DVERSION=${VERSION}" "-DOUTFILE=${INSTALLER}" "-DICON=${ICON}"
            "-DFILES=${WORK}/files.nsh" "-DREMOVE=${WORK}/remove.nsh"
            "-DSHORTCUTS=${SHORTCUTS}" "-DUNSHORTCUTS=${UNSHORTCUTS}" "${SCRIPT}"
    COMMAND_ERROR_IS_FATAL ANY)
