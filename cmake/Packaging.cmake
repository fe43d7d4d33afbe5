# Debian packages made with CPack from the install components (cmake/Install.cmake):
#   liborvmotion0     the shared library (the package name follows its SONAME)
#   liborvmotion-dev  headers, link name, CMake package and pkg-config file
#   orvmotion-tools   the orvmotion tool, the orvmotion-sim virtual controller, man pages and
#                     bash completion
# `cpack -G DEB` in a build tree configured with CMAKE_INSTALL_PREFIX=/usr writes them.
set(CPACK_PACKAGE_NAME orvmotion)
set(CPACK_PACKAGE_VENDOR "orvmotion developers")
set(CPACK_PACKAGE_CONTACT "orvmotion developers <orvmotion@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Client library for optical-alignment motion controllers reached over ADS")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME orvmotion-${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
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
    "orvmotion: client library for optical-alignment motion controllers (shared library)
 orvmotion drives a motion controller for optical-component alignment (axes, groups,
 stages, optical searches, angle adjustment, profile scans, I/O and power meters) reached
 over ADS (AMS/TCP), with its own transport: no TwinCAT router is needed.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME liborvmotion-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "orvmotion: client library for optical-alignment motion controllers (development files)
 Public headers of Orvane::Motion, the CMake package (find_package(orvmotion)) and the
 pkg-config file (pkg-config orvmotion).")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME orvmotion-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_TOOLS_DEPENDS runtime)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
    "orvmotion: command-line tool and virtual controller for alignment motion controllers
 orvmotion reads the status of an optical-alignment motion controller, moves its axes, runs
 its searches and exports recorded profiles; orvmotion-sim is a virtual controller to
 develop and test against.")

# Each package carries the licence as Debian expects it, and the tools the notices of what
# is compiled into them.
include(GNUInstallDirs)
foreach(_component RUNTIME DEVELOPMENT TOOLS)
    string(TOLOWER ${_component} _install_component)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_${_component}_PACKAGE_NAME}
        RENAME copyright COMPONENT ${_install_component})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES.md ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_DEBIAN_TOOLS_PACKAGE_NAME} COMPONENT tools)

include(CPack)
