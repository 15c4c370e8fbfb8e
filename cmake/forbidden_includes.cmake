# Fails when a source file of FOLDER includes a header of one of the FORBIDDEN folders (a ;-list of include paths as
# they are written, such as vorn/core/lua/), naming each such line. Run it with cmake -P.
#
#   cmake -DFOLDER=<folder> -DFORBIDDEN=<path>[;<path>...] -P forbidden_includes.cmake

if(NOT IS_DIRECTORY "${FOLDER}" OR NOT FORBIDDEN)
    message(FATAL_ERROR "give FOLDER, a folder of sources, and FORBIDDEN, the include paths that it may not use")
endif()
get_filename_component(FOLDER "${FOLDER}" ABSOLUTE)

file(GLOB_RECURSE sources "${FOLDER}/*.h" "${FOLDER}/*.cpp")
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        foreach(path IN LISTS FORBIDDEN)
            string(FIND "${line}" "\"${path}" at)
            if(at GREATER -1)
                file(RELATIVE_PATH name "${FOLDER}" "${source}")
                string(STRIP "${line}" line)
                string(APPEND found "\n  ${name}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(found)
    message(FATAL_ERROR "${FOLDER} may not include ${FORBIDDEN}:${found}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files of ${FOLDER} include none of ${FORBIDDEN}")
