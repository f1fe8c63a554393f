# Run by CPack on the staged files, before it packs them.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
    execute_process(COMMAND ${CPACK_QUILLORY_STRIP} --remove-section=.comment
                            --remove-section=.note --strip-unneeded ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
