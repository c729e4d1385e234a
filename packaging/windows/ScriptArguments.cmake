# require_arguments(SCRIPT VARIABLE...): stops the script SCRIPT, run with cmake -P, unless each
# variable was given to it with -D.
function(require_arguments script)
    foreach(variable IN LISTS ARGN)
        if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
            message(FATAL_ERROR "${script} needs -D${variable}=...")
        endif()
    endforeach()
endfunction()
