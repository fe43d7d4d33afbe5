# Installs the public headers, the library, its CMake package and pkg-config file, and the
# tools. Only include/orvmotion is public: src/ and sim/ headers are never installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORVMOTION_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/orvmotion)

install(TARGETS orvmotion EXPORT orvmotionTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/orvmotion
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")

install(EXPORT orvmotionTargets
    NAMESPACE orvmotion::
    DESTINATION ${ORVMOTION_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvmotionConfig.cmake.in
    ${PROJECT_BINARY_DIR}/orvmotionConfig.cmake
    INSTALL_DESTINATION ${ORVMOTION_CMAKE_DIR})
# The shared object's SONAME carries the major version, so the package promises the same.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/orvmotionConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/orvmotionConfig.cmake
              ${PROJECT_BINARY_DIR}/orvmotionConfigVersion.cmake
    DESTINATION ${ORVMOTION_CMAKE_DIR})

set(ORVMOTION_PC_CFLAGS "")
if(NOT ORVMOTION_BUILD_SHARED)
    set(ORVMOTION_PC_CFLAGS "-DORVMOTION_STATIC")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/orvmotion.pc.in ${PROJECT_BINARY_DIR}/orvmotion.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orvmotion.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The command-line tool and the stand-alone virtual controller, when they are built.
foreach(_tool orvmotion-tool orvmotion-sim)
    if(TARGET ${_tool})
        set_target_properties(${_tool} PROPERTIES
            INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
        install(TARGETS ${_tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
