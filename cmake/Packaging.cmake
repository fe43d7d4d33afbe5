# Packages made with CPack from the install components (cmake/Install.cmake):
#   liborvmotion0     the shared library (the package name follows its SONAME)
#   liborvmotion-dev  headers, link name, CMake package and pkg-config file
#   orvmotion-tools   the orvmotion tool, the orvmotion-sim virtual controller, man pages and
#                     bash completion
#   liborvmotion-records0, liborvmotion-records-dev   the run log's library and its build files
# scripts/build-debs.sh makes the Debian packages from a tree configured with
# CMAKE_INSTALL_PREFIX=/usr (CPack, then what CPack cannot write: Multi-Arch, the ldconfig
# trigger, the symbols file); scripts/release.sh the Windows archive with `cpack -G ZIP` in
# the mingw-w64 tree.
set(ORVMOTION_PACKAGE_MAINTAINER
    "orvmotion maintainers <maintainers@users.noreply.c-seed-5df16012.example>"
    CACHE STRING "Maintainer field of the Debian packages, as Name <address>")
set(ORVMOTION_DEBIAN_REVISION 1 CACHE STRING "Debian revision of the packages (X.Y.Z-N)")

set(CPACK_PACKAGE_NAME orvmotion)
set(CPACK_PACKAGE_VENDOR "orvmotion developers")
set(CPACK_PACKAGE_CONTACT "${ORVMOTION_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME orvmotion-${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${ORVMOTION_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORVMOTION_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SOURCE orvmotion)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvmotion.invalid/")
# Dependencies on system libraries come from dpkg-shlibdeps; those between our own packages
# from the component graph, pinned to this version.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME liborvmotion${PROJECT_VERSION_MAJOR})
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "shared library driving optical-alignment motion controllers over ADS
orvmotion drives a motion controller for optical-component alignment: axes,
groups, stages, optical searches, angle adjustment, profile scans, I/O and
power meters. It speaks ADS (AMS/TCP) with a transport of its own, so no
vendor router is needed.

This package holds the shared library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liborvmotion-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "C++ headers and build files for the orvmotion motion-controller library
orvmotion drives a motion controller for optical-component alignment over
ADS (AMS/TCP).

This package holds the public C++ headers of Orvane::Motion, the link name
of the library, the CMake package (find_package(orvmotion)) and the
pkg-config file (pkg-config orvmotion).")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME orvmotion-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "command-line tool, web view and virtual controller for alignment stages
The orvmotion tool reads the status of an optical-alignment motion
controller, moves its axes, runs its searches, exports recorded profiles and
shows it all in a browser (orvmotion serve). orvmotion-sim is a virtual
controller to develop and test against.")

# The run log, a library of its own so that liborvmotion needs no database: the tool links it
# (`--record`, `runs`, telemetry), so orvmotion-tools depends on it.
if(TARGET orvmotion_records)
    list(APPEND CPACK_COMPONENTS_ALL records records_development)
    list(APPEND CPACK_COMPONENT_TOOLS_DEPENDS records)
    list(APPEND CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src/records)
    set(CPACK_DEBIAN_RECORDS_PACKAGE_NAME liborvmotion-records${PROJECT_VERSION_MAJOR})
    set(CPACK_DEBIAN_RECORDS_DESCRIPTION
        "shared library keeping orvmotion's alignment runs in SQLite or PostgreSQL
orvmotion drives a motion controller for optical-component alignment over
ADS (AMS/TCP). Its run log keeps each recorded search, angle adjustment and
profile scan: station, controller, parameters with units, start and end,
final status, powers, final positions, the recorded profiles and tags, in a
station's SQLite file or in one PostgreSQL database for a line.

This package holds the shared library liborvmotion-records.")
    set(CPACK_DEBIAN_RECORDS_DEVELOPMENT_PACKAGE_NAME liborvmotion-records-dev)
    set(CPACK_DEBIAN_RECORDS_DEVELOPMENT_PACKAGE_SECTION libdevel)
    set(CPACK_COMPONENT_RECORDS_DEVELOPMENT_DEPENDS records)
    set(CPACK_DEBIAN_RECORDS_DEVELOPMENT_DESCRIPTION
        "C++ header and build files for orvmotion's run log
orvmotion drives a motion controller for optical-component alignment over
ADS (AMS/TCP); its run log keeps alignment runs in SQLite or PostgreSQL.

This package holds the header orvmotion/RunLog.h, the link name of
liborvmotion-records, the CMake package (find_package(orvmotion-records))
and the pkg-config file (pkg-config orvmotion-records).")
endif()

if(TARGET orvmotion_python)
    list(APPEND CPACK_COMPONENTS_ALL python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-orvmotion)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
    # The extension is built for one Python version: the one this tree found.
    set(_python ${PYTHON_EXECUTABLE})
    if(NOT _python)
        set(_python /usr/bin/python3)
    endif()
    execute_process(COMMAND ${_python} -c
                    "import sys; print(f'{sys.version_info[0]}.{sys.version_info[1]}')"
                    OUTPUT_VARIABLE _python_version OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCH "^[0-9]+" _python_major ${_python_version})
    string(REGEX MATCH "[0-9]+$" _python_minor ${_python_version})
    math(EXPR _python_next "${_python_minor} + 1")
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
        "python3 (>= ${_python_version}~), python3 (<< ${_python_major}.${_python_next}), python3-numpy")
    set(CPACK_DEBIAN_PYTHON_DESCRIPTION
        "Python 3 bindings of the orvmotion motion-controller library
orvmotion drives a motion controller for optical-component alignment over
ADS (AMS/TCP).

This package holds the Python module orvmotion: the library's classes,
parameter records as dataclasses, recorded profiles as NumPy arrays and a
virtual controller to run in process. It carries the library itself.")
endif()

if(TARGET orvmotion-api-html)
    list(APPEND CPACK_COMPONENTS_ALL doc)
    set(CPACK_DEBIAN_DOC_PACKAGE_NAME liborvmotion-doc)
    set(CPACK_DEBIAN_DOC_PACKAGE_SECTION doc)
    set(CPACK_DEBIAN_DOC_PACKAGE_ARCHITECTURE all)
    set(CPACK_DEBIAN_DOC_DESCRIPTION
        "API reference of the orvmotion motion-controller library
orvmotion drives a motion controller for optical-component alignment over
ADS (AMS/TCP).

This package holds the reference of the public C++ interface (Orvane::Motion)
as HTML, made by Doxygen from the headers of liborvmotion-dev.")
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    include(${CMAKE_CURRENT_LIST_DIR}/DebianDocs.cmake)
    # What each package compiles in or ships besides our own code, for its copyright file.
    orvmotion_debian_docs(RUNTIME asio)
    orvmotion_debian_docs(DEVELOPMENT)
    orvmotion_debian_docs(TOOLS asio cli11 nlohmann-json fmt cpp-httplib uplot)
    if(TARGET orvmotion_records)
        orvmotion_debian_docs(RECORDS)
        orvmotion_debian_docs(RECORDS_DEVELOPMENT)
    endif()
    if(TARGET orvmotion_python)
        orvmotion_debian_docs(PYTHON asio pybind11)
    endif()
    if(TARGET orvmotion-api-html)
        orvmotion_debian_docs(DOC doxygen)
    endif()
endif()

# The Windows archive: one zip of the library, its import library, headers and CMake package,
# the tool, the virtual controller, a README and every licence (scripts/release.sh).
if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/Copyright.cmake)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME orvmotion-${PROJECT_VERSION}-windows-x64)
    set(CPACK_COMPONENTS_ALL runtime development tools notices)
    set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
    orvmotion_write_copyright(${PROJECT_BINARY_DIR}/COPYRIGHT.txt asio cli11 nlohmann-json fmt
                              winpthreads)
    configure_file(${PROJECT_SOURCE_DIR}/docs/README-windows.txt
                   ${PROJECT_BINARY_DIR}/README-windows.txt @ONLY)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt
            COMPONENT notices)
    # The C interface's import library for the MSVC linker (src/c_api), beside mingw's.
    if(ORVMOTION_C_IMPORT_LIBRARY)
        install(FILES ${ORVMOTION_C_IMPORT_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR}
                COMPONENT development)
    endif()
    install(FILES ${PROJECT_BINARY_DIR}/README-windows.txt ${PROJECT_BINARY_DIR}/COPYRIGHT.txt
                  ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.md
            DESTINATION . COMPONENT notices)
endif()

include(CPack)
