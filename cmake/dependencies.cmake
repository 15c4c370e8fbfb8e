# The libraries that the game calls. scripts/packages.txt names their Debian packages.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

# Makes the target dep::<name> from pkg-config modules. Their macro definitions are left out, because
# those would keep the layers from sharing one precompiled header.
function(qb_dependency name)
    pkg_check_modules(${name} QUIET REQUIRED ${ARGN})
    add_library(dep::${name} INTERFACE IMPORTED GLOBAL)
    target_include_directories(dep::${name} INTERFACE ${${name}_INCLUDE_DIRS})
    target_link_libraries(dep::${name} INTERFACE ${${name}_LINK_LIBRARIES})
endfunction()

qb_dependency(crypto libtomcrypt libtommath)
qb_dependency(lua lua5.1-c++)
qb_dependency(clipper polyclipping)
qb_dependency(exact_numbers gmp mpfr)  # for CGAL, which is otherwise all headers
qb_dependency(sqlite sqlite3)
qb_dependency(video sdl2 gl libpng stb)
qb_dependency(audio openal alure speex)
qb_dependency(vorbis vorbisenc vorbis ogg)
qb_dependency(freetype freetype2)
