#!/usr/bin/env bash
# Cross-builds for 64-bit Windows with mingw-w64 and runs tests under wine, in a wine prefix of
# its own inside the build tree.
#   scripts/test-windows.sh [--all] [BUILD_DIR]   (default build/windows)
# Without --all: the library, the tool, the virtual controller, the stand-in router DLL and
# the tests of the platform's own code (transport, router choice and stand-in, link start and
# status, the controller program, process exit, the tool's doctor, status and version, the
# DLL's exports) and of the C library's DLL (its C tests, its exports), as the test command
# runs it. With --all: everything, and the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."

all=false
if [[ ${1:-} == --all ]]; then
    all=true
    shift
fi
build=${1:-build/windows}
jobs=${ORVMOTION_JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

quick_tests=(ads_frame_test ads_transport_test ads_router_test link_start_test link_status_test
             sim_program_tests fault_process_exit_test c_api_test)
tool_tests='^(ToolDoctorTest\.|ToolVersionTest\.|ToolCommandsTest\.(Info|Status|ServoMove))'

# Optimised without debug information: with the runtime linked in statically, debug
# information would make the binaries some 2 GB and their linking most of the build.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake "${launcher[@]}" >/dev/null
if $all; then
    cmake --build "$build" -j "$jobs"
else
    cmake --build "$build" -j "$jobs" --target orvmotion orvmotion-tool orvmotion-sim \
        orvmotion_stand_in_router "${quick_tests[@]}" orvmotion_c c_api_loaded_test \
        orvmotion_tool_test
fi

export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all
# A new prefix goes on setting itself up for many seconds after its first program ends; on a
# small machine that work slows the first tests past their deadlines. It is left to finish.
if [[ ! -f $WINEPREFIX/system.reg ]]; then
    mkdir -p "$WINEPREFIX"
    wine wineboot --init </dev/null >/dev/null 2>&1
    wineserver -w
fi
# wine's services start once, outside any pipe: started inside ctest's they would inherit its
# pipes and keep every test discovery waiting for them.
wineserver -p || true  # fails when a server already runs for this prefix, which serves as well
wine cmd /c exit </dev/null >/dev/null 2>&1
status=0
run=(ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 180)
if $all; then
    "${run[@]}" || status=$?
else
    labels=$(IFS='|'; echo "${quick_tests[*]}")
    "${run[@]}" -L "^($labels)\$" || status=$?
    "${run[@]}" -L '^orvmotion_tool_test$' -R "$tool_tests" || status=$?
    "${run[@]}" -L '^library_exports_test$' || status=$?
fi
wineserver -k || true
exit "$status"
