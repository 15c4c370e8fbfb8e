# A layer is every source file below its folders, built as an OBJECT library: classes register themselves
# through static objects, which a linker would drop from an archive, shifting every network class id.
#
#   qb_layer(<name> FOLDERS <folder>... [USES <layer>...] [LIBRARIES <target>...] [PCH <target>])
#
# A program links <name>_all, which brings the objects of the layer and of all that it uses.
function(qb_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "PCH" "FOLDERS;USES;LIBRARIES")
    list(TRANSFORM arg_FOLDERS APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    if(NOT arg_PCH)
        set(arg_PCH qb_pch)
    endif()

    add_library(${name} OBJECT ${sources} ${PROJECT_BINARY_DIR}/precompiled.cpp)
    target_link_libraries(${name} PUBLIC qb_options ${arg_USES} ${arg_LIBRARIES})
    target_precompile_headers(${name} REUSE_FROM ${arg_PCH})

    list(TRANSFORM arg_USES APPEND _all OUTPUT_VARIABLE used)
    add_library(${name}_all INTERFACE)
    target_sources(${name}_all INTERFACE $<TARGET_OBJECTS:${name}>)
    target_link_libraries(${name}_all INTERFACE ${name} ${used})
endfunction()
