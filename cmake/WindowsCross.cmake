# Settings of the mingw-w64 cross build (cmake/mingw-w64-x86_64.cmake): the host's header-only
# dependencies, GoogleTest built from Debian's source, one output directory, and wine as the
# emulator that runs the tests.

# Asio, CLI11, fmt and nlohmann-json are header-only; the host's copies are shown to the cross
# compiler through a directory of their own, so that /usr/include itself never is.
set(ORVMOTION_HOST_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${ORVMOTION_HOST_HEADERS})
foreach(_entry asio asio.hpp CLI fmt nlohmann)
    if(NOT EXISTS /usr/include/${_entry})
        message(FATAL_ERROR "/usr/include/${_entry} is missing: run scripts/install-deps.sh")
    endif()
    file(CREATE_LINK /usr/include/${_entry} ${ORVMOTION_HOST_HEADERS}/${_entry} SYMBOLIC)
endforeach()
set(ASIO_INCLUDE_DIR ${ORVMOTION_HOST_HEADERS} CACHE PATH "Asio headers" FORCE)
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/windows)

# The runtime (libstdc++, libgcc, winpthread) is linked into every binary, so that a test or
# the tool runs from its build directory without DLLs beside it. Executables and orvmotion.dll
# share one directory, where Windows looks for a program's DLLs first.
string(APPEND CMAKE_EXE_LINKER_FLAGS " -static")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -static")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Tests run under wine in a prefix of this build tree; scripts/test-windows.sh starts its
# services before ctest.
find_program(ORVMOTION_WINE wine)
if(ORVMOTION_WINE)
    set(ORVMOTION_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
    file(WRITE ${PROJECT_BINARY_DIR}/wine-run.sh
         "#!/bin/sh\n"
         "export WINEPREFIX='${ORVMOTION_WINEPREFIX}' WINEDEBUG=-all\n"
         "exec '${ORVMOTION_WINE}' \"$@\"\n")
    file(CHMOD ${PROJECT_BINARY_DIR}/wine-run.sh
         PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                     WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)
    # Test lists are read when ctest starts, under a running wineserver, not while building.
    set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
endif()
