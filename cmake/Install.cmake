# Installs the public headers, the library, its CMake package and pkg-config file, and the
# tools. Only include/orvmotion is public: src/ and sim/ headers are never installed.
# Components follow the Debian packages made from them (cmake/Packaging.cmake): runtime (the
# shared library), development (headers, link name, CMake package, pkg-config file) and tools
# (the tool, the virtual controller, their man pages and shell completion).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORVMOTION_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/orvmotion)

install(TARGETS orvmotion EXPORT orvmotionTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/orvmotion
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT development
    FILES_MATCHING PATTERN "*.h")

install(EXPORT orvmotionTargets
    NAMESPACE orvmotion::
    DESTINATION ${ORVMOTION_CMAKE_DIR}
    COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvmotionConfig.cmake.in
    ${PROJECT_BINARY_DIR}/orvmotionConfig.cmake
    INSTALL_DESTINATION ${ORVMOTION_CMAKE_DIR})
# The shared object's SONAME carries the major version, so the package promises the same.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/orvmotionConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/orvmotionConfig.cmake
              ${PROJECT_BINARY_DIR}/orvmotionConfigVersion.cmake
    DESTINATION ${ORVMOTION_CMAKE_DIR}
    COMPONENT development)

set(ORVMOTION_PC_CFLAGS "")
if(NOT ORVMOTION_BUILD_SHARED)
    set(ORVMOTION_PC_CFLAGS "-DORVMOTION_STATIC")
endif()
file(RELATIVE_PATH ORVMOTION_PC_PREFIX_FROM_PCDIR
    "${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig" "${CMAKE_INSTALL_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/orvmotion.pc.in ${PROJECT_BINARY_DIR}/orvmotion.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orvmotion.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT development)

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
