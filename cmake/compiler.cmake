# Language level, warnings, sanitizers, and the tools that make rebuilds quick.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Client and server compare checksums of F32 state, so both must round every operation alike.
add_compile_options(-ffp-contract=off -fsigned-char -Wall -Wextra)
if(QB_WERROR)
    add_compile_options(-Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)  # fires inside std::string on correct code
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Relative paths and a lenient view of precompiled headers let several checkouts share one cache.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

# The system's own linker. The quicker one that Debian ships at times placed the part that is made read-only after
# relocation so that the loader could not protect it, and the program then did not start, depending on its size.

# What all code of the game and its tests is compiled with. The asset generators do without.
add_library(qb_options INTERFACE)
target_include_directories(qb_options INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
if(QB_SANITIZE)
    target_compile_options(qb_options INTERFACE
        -fsanitize=${QB_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(qb_options INTERFACE -fsanitize=${QB_SANITIZE})
endif()

set(QB_COMMON_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <set> <span>
    <string> <string_view> <tuple> <unordered_map> <utility> <vector>)

# Precompiles the given headers once, for targets that name `name` in REUSE_FROM.
function(qb_precompile name)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/precompiled.cpp CONTENT "")
    add_library(${name} OBJECT ${PROJECT_BINARY_DIR}/precompiled.cpp)
    target_link_libraries(${name} PRIVATE qb_options)
    target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()
