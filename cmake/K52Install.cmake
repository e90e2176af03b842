# SPDX-License-Identifier: Apache-2.0
# k52_install_gzipped(<file> DESTINATION <dir> COMPONENT <component>)
#
# Installs <file> (relative to the current source folder) compressed as <file>.gz, the
# way Debian ships manual pages and changelogs: gzip -9n, without a name or a time stamp, so that
# every build gives the same bytes. Where gzip is missing (Windows), the file is installed as it
# is.
find_program(K52_GZIP gzip DOC "gzip, to compress the installed manual pages and changelogs")

function(k52_install_gzipped file)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESTINATION;COMPONENT" "")
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    get_filename_component(name ${file} NAME)
    if(NOT K52_GZIP)
        install(FILES ${source} DESTINATION ${arg_DESTINATION} COMPONENT ${arg_COMPONENT})
        return()
    endif()
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${arg_COMPONENT}/${name})
    set(compressed ${copy}.gz)
    add_custom_command(
        OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND ${K52_GZIP} -9 -n -f ${copy}
        DEPENDS ${source}
        COMMENT "Compressing ${file}"
        VERBATIM
    )
    string(MAKE_C_IDENTIFIER "gzip_${arg_COMPONENT}_${name}" target)
    add_custom_target(${target} ALL DEPENDS ${compressed})
    install(FILES ${compressed} DESTINATION ${arg_DESTINATION} COMPONENT ${arg_COMPONENT})
endfunction()

# k52_install_program(<target> COMPONENT <component>)
#
# Installs the program <target> into the binary folder (a bundle on macOS). A stripped
# installation (cmake --install --strip) also drops the compiler's .comment and .note
# sections from ELF programs, as distributions strip them.
function(k52_install_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMPONENT" "")
    install(TARGETS ${target}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${arg_COMPONENT}
        BUNDLE DESTINATION . COMPONENT ${arg_COMPONENT})
    if(CMAKE_STRIP AND UNIX AND NOT APPLE)
        set(program "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>")
        install(CODE "
            if(CMAKE_INSTALL_DO_STRIP)
                execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
                    --remove-section=.note \"${program}\" COMMAND_ERROR_IS_FATAL ANY)
            endif()"
            COMPONENT ${arg_COMPONENT})
    endif()
endfunction()
