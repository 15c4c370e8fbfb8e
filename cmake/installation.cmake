# Assembles the standalone installation in QB_INSTALL_DIR: the executable with its resources beside it.

file(MAKE_DIRECTORY ${QB_INSTALL_DIR})
file(TOUCH ${QB_INSTALL_DIR}/.standalone)

# Everything in the installation but the executable.
add_custom_target(assets ALL)

# Makes `assets` depend on files that custom commands of the calling folder produce.
function(qb_assets name)
    add_custom_target(${name} DEPENDS ${ARGN})
    add_dependencies(assets ${name})
endfunction()

# Copies `source` to `destination` inside the installation, and appends the copy to the list `outputs`.
function(qb_copy_asset outputs source destination)
    set(copy ${QB_INSTALL_DIR}/${destination})
    add_custom_command(OUTPUT ${copy} DEPENDS ${source} COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMENT "Installing ${destination}")
    set(${outputs} ${${outputs}} ${copy} PARENT_SCOPE)
endfunction()
