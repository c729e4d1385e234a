# cmake -DSTAGE=... -DZIP=... -DEPOCH=... -DPROGRAM=... -DRESOURCES=... -DWAYS=... -DREAD_ME=...
#       -DGAME_LICENCE=... -DLICENCES=... -DZIP_PROGRAM=... -P MakeZip.cmake
# Lays the Windows game's files out in STAGE and zips them into ZIP, every file with the time
# EPOCH and the same permissions, in the order of their names, so the same files make the same
# bytes.
include(${CMAKE_CURRENT_LIST_DIR}/ScriptArguments.cmake)
require_arguments(MakeZip.cmake STAGE ZIP EPOCH PROGRAM RESOURCES WAYS READ_ME GAME_LICENCE LICENCES ZIP_PROGRAM)
if(NOT IS_DIRECTORY "${LICENCES}")
    message(FATAL_ERROR "No licences of the linked libraries in ${LICENCES}")
endif()

file(REMOVE_RECURSE "${STAGE}" "${ZIP}")
set(permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY "${PROGRAM}" DESTINATION "${STAGE}"
     FILE_PERMISSIONS ${permissions} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
file(COPY "${RESOURCES}/" DESTINATION "${STAGE}/ressources" FILE_PERMISSIONS ${permissions})
file(GLOB ways "${WAYS}/*.cmd")
file(COPY ${ways} DESTINATION "${STAGE}" FILE_PERMISSIONS ${permissions})
file(COPY_FILE "${READ_ME}" "${STAGE}/Read me.txt")
file(MAKE_DIRECTORY "${STAGE}/licences")
file(COPY_FILE "${GAME_LICENCE}" "${STAGE}/licences/Ostrelvale.txt")
file(GLOB licences "${LICENCES}/*")
file(COPY ${licences} DESTINATION "${STAGE}/licences" FILE_PERMISSIONS ${permissions})
file(CHMOD "${STAGE}/Read me.txt" "${STAGE}/licences/Ostrelvale.txt" PERMISSIONS ${permissions})

file(GLOB_RECURSE files RELATIVE "${STAGE}" "${STAGE}/*")
list(SORT files)
list(JOIN files "\n" listing)
file(WRITE "${STAGE}.files" "${listing}\n")
# Info-ZIP's zip, without the extra fields of owners and of access and change times, which
# differ from build to build; every file with the time EPOCH, in UTC, as a zip holds local
# times.
execute_process(COMMAND touch -h -d @${EPOCH} ${files} WORKING_DIRECTORY "${STAGE}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP_PROGRAM} -X -D -q "${ZIP}" -@
    INPUT_FILE "${STAGE}.files"
    WORKING_DIRECTORY "${STAGE}"
    COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE "${STAGE}.files")
