# Installs the public headers, the library, its CMake package and pkg-config file, and the
# tools. Only include/orvmotion is public: src/ and sim/ headers are never installed.
# Components follow the Debian packages made from them (cmake/Packaging.cmake): runtime (the
# shared library), development (headers, link name, CMake package, pkg-config file) and tools
# (the tool, the virtual controller, their man pages and shell completion).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORVMOTION_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/orvmotion)

install(TARGETS orvmotion orvmotion_c EXPORT orvmotionTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The run log's headers go with liborvmotion-records (below).
set(ORVMOTION_RECORDS_HEADERS RunLog.h RecordsExport.h)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/orvmotion
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT development
    FILES_MATCHING PATTERN "*.h"
    PATTERN "RunLog.h" EXCLUDE
    PATTERN "RecordsExport.h" EXCLUDE)

install(EXPORT orvmotionTargets
    NAMESPACE orvmotion::
    DESTINATION ${ORVMOTION_CMAKE_DIR}
    COMPONENT development)
# A static library brings its OpenSSL dependency to the application (Secure ADS); the shared
# one keeps it to itself, so its pkg-config file and CMake package ask for nothing more.
set(ORVMOTION_CONFIG_DEPENDENCIES "")
set(ORVMOTION_PC_REQUIRES_PRIVATE "")
if(NOT WIN32 AND NOT ORVMOTION_BUILD_SHARED)
    set(ORVMOTION_PC_REQUIRES_PRIVATE "Requires.private: libssl libcrypto")
    set(ORVMOTION_CONFIG_DEPENDENCIES "find_dependency(OpenSSL)")
endif()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvmotionConfig.cmake.in
    ${PROJECT_BINARY_DIR}/orvmotionConfig.cmake
    INSTALL_DESTINATION ${ORVMOTION_CMAKE_DIR})
# Releases 0.x may break the interface between minor versions (docs/releasing.md), so while
# the major is 0 a request for 0.y is met by 0.y.z only; from 1.0 on, by any later 1.y.
if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(_compatibility SameMinorVersion)
else()
    set(_compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/orvmotionConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY ${_compatibility})
install(FILES ${PROJECT_BINARY_DIR}/orvmotionConfig.cmake
              ${PROJECT_BINARY_DIR}/orvmotionConfigVersion.cmake
    DESTINATION ${ORVMOTION_CMAKE_DIR}
    COMPONENT development)

set(ORVMOTION_PC_CFLAGS "")
if(NOT ORVMOTION_BUILD_SHARED)
    set(ORVMOTION_PC_CFLAGS "-DORVMOTION_STATIC")
endif()
# Installed under /usr, the file names /usr itself, so that pkg-config drops -I/usr/include as
# a system directory; under any other prefix it names its prefix relative to itself, so that
# the tree can be moved. Decided when installing, as the prefix may be given only then.
string(REGEX REPLACE "[^/]+" ".." ORVMOTION_PC_UP "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
set(ORVMOTION_PC_PREFIX "@ORVMOTION_PC_PREFIX@")
# orvmotion_install_pc(NAME COMPONENT): NAME.pc from cmake/NAME.pc.in, with its prefix decided
# when installing.
function(orvmotion_install_pc name component)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/${name}.pc.in ${PROJECT_BINARY_DIR}/${name}.pc.in @ONLY)
    install(CODE "
        if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
            set(ORVMOTION_PC_PREFIX /usr)
        else()
            set(ORVMOTION_PC_PREFIX \"\\\${pcfiledir}/${ORVMOTION_PC_UP}\")
        endif()
        configure_file(${PROJECT_BINARY_DIR}/${name}.pc.in ${PROJECT_BINARY_DIR}/${name}.pc @ONLY)
        " COMPONENT ${component})
    install(FILES ${PROJECT_BINARY_DIR}/${name}.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${component})
endfunction()
# orvmotion.pc for the C++ library, orvmotion_c.pc for the C interface's library.
orvmotion_install_pc(orvmotion development)
orvmotion_install_pc(orvmotion_c development)

# liborvmotion-records, the run log, where it is built as a shared library: the library
# (component records) and, for building against it, its headers, link name, CMake package
# (find_package(orvmotion-records), target orvmotion::records) and pkg-config file
# orvmotion-records (records_development). It needs nothing of liborvmotion.
if(TARGET orvmotion_records)
    set_target_properties(orvmotion_records PROPERTIES EXPORT_NAME records)
    install(TARGETS orvmotion_records EXPORT orvmotion-recordsTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT records
                NAMELINK_COMPONENT records_development
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
    list(TRANSFORM ORVMOTION_RECORDS_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/include/orvmotion/)
    install(FILES ${ORVMOTION_RECORDS_HEADERS}
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/orvmotion COMPONENT records_development)
    set(_records_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/orvmotion-records)
    install(EXPORT orvmotion-recordsTargets
        NAMESPACE orvmotion::
        DESTINATION ${_records_cmake_dir}
        COMPONENT records_development)
    configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvmotion-recordsConfig.cmake.in
        ${PROJECT_BINARY_DIR}/orvmotion-recordsConfig.cmake
        INSTALL_DESTINATION ${_records_cmake_dir})
    write_basic_package_version_file(${PROJECT_BINARY_DIR}/orvmotion-recordsConfigVersion.cmake
        VERSION ${PROJECT_VERSION}
        COMPATIBILITY ${_compatibility})
    install(FILES ${PROJECT_BINARY_DIR}/orvmotion-recordsConfig.cmake
                  ${PROJECT_BINARY_DIR}/orvmotion-recordsConfigVersion.cmake
        DESTINATION ${_records_cmake_dir}
        COMPONENT records_development)
    orvmotion_install_pc(orvmotion-records records_development)
endif()

# The command-line tool and the stand-alone virtual controller, when they are built. Under a
# system prefix the dynamic loader finds the library itself, and Debian forbids an rpath.
list(FIND CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES "${CMAKE_INSTALL_FULL_LIBDIR}" _system_libdir)
foreach(_tool orvmotion-tool orvmotion-sim)
    if(TARGET ${_tool})
        if(_system_libdir EQUAL -1)
            set_target_properties(${_tool} PROPERTIES
                INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
        endif()
        install(TARGETS ${_tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tools)
    endif()
endforeach()

# Man pages and bash completion, made at build time from the programs themselves.
foreach(_page orvmotion orvmotion-sim)
    if(TARGET orvmotion-man-${_page})
        install(FILES ${PROJECT_BINARY_DIR}/man/${_page}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
    endif()
endforeach()
if(TARGET orvmotion-completion)
    install(FILES ${PROJECT_BINARY_DIR}/completion/orvmotion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT tools)
endif()

# The Python package (python3-orvmotion): the extension, which carries the library's modules
# itself, with the package's Python files, where Debian's python3 looks.
if(TARGET orvmotion_python)
    set(ORVMOTION_PYTHON_INSTALL_DIR lib/python3/dist-packages CACHE STRING
        "Where the Python package is installed, relative to the prefix")
    install(TARGETS orvmotion_python LIBRARY DESTINATION ${ORVMOTION_PYTHON_INSTALL_DIR}/orvmotion
        COMPONENT python)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/python/orvmotion/
        DESTINATION ${ORVMOTION_PYTHON_INSTALL_DIR}/orvmotion COMPONENT python
        FILES_MATCHING PATTERN "*.py" PATTERN "*.pyi" PATTERN "py.typed"
        PATTERN "__pycache__" EXCLUDE)
endif()

# The API reference (liborvmotion-doc): Doxygen's HTML of the public headers, built when
# ORVMOTION_BUILD_DOCS is on.
if(TARGET orvmotion-api-html)
    install(DIRECTORY ${PROJECT_BINARY_DIR}/api/html
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/liborvmotion-doc COMPONENT doc)
    # Registered with doc-base, so that documentation browsers list it.
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/orvmotion-api.doc-base
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc-base RENAME liborvmotion-doc.orvmotion-api
        COMPONENT doc)
endif()
