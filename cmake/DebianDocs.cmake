# The files Debian wants in /usr/share/doc/<package>: a machine-readable copyright naming
# every licence of what the package compiles in or ships, the upstream changelog
# (changelog.gz) and the packaging's own (changelog.Debian.gz).
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/Copyright.cmake)

# The packaging's changelog has an entry per release in CHANGELOG.md, with its date (and one
# dated today for a version without a section yet), so a rebuild writes the same file.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md _release_lines
     REGEX "^## \\[[0-9]+\\.[0-9]+\\.[0-9]+\\] - [0-9]+-[0-9]+-[0-9]+$")
if(NOT _release_lines MATCHES "\\[${PROJECT_VERSION}\\]")
    string(TIMESTAMP _today "%Y-%m-%d" UTC)
    list(PREPEND _release_lines "## [${PROJECT_VERSION}] - ${_today}")
endif()
set(_debian_out ${PROJECT_BINARY_DIR}/debian)
file(WRITE ${_debian_out}/changelog.Debian "")
foreach(_line ${_release_lines})
    string(REGEX MATCH "\\[(.*)\\] - (.*)" _ "${_line}")
    set(_release ${CMAKE_MATCH_1})
    execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2}" OUTPUT_VARIABLE _date
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    file(APPEND ${_debian_out}/changelog.Debian
         "orvmotion (${_release}-${ORVMOTION_DEBIAN_REVISION}) unstable; urgency=medium\n\n"
         "  * Upstream release ${_release}; its changes are in changelog.gz.\n\n"
         " -- ${ORVMOTION_PACKAGE_MAINTAINER}  ${_date}\n\n")
endforeach()
execute_process(COMMAND gzip -9 -n -c ${_debian_out}/changelog.Debian
                OUTPUT_FILE ${_debian_out}/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                OUTPUT_FILE ${_debian_out}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

# orvmotion_debian_docs(COMPONENT [third-party part...]): the doc files of the package made
# from COMPONENT (RUNTIME, DEVELOPMENT, ...), whose copyright names our code and each part.
function(orvmotion_debian_docs component)
    set(_package ${CPACK_DEBIAN_${component}_PACKAGE_NAME})
    string(TOLOWER ${component} _install_component)
    orvmotion_write_copyright(${_debian_out}/${_package}/copyright ${ARGN})
    install(FILES ${_debian_out}/${_package}/copyright ${_debian_out}/changelog.gz
                  ${_debian_out}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${_package}
        COMPONENT ${_install_component})
endfunction()
