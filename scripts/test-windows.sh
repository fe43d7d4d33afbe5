#!/usr/bin/env bash
# Cross-builds everything for 64-bit Windows with mingw-w64 and runs the whole test suite under
# wine, in a wine prefix of its own inside the build tree.
#   scripts/test-windows.sh [BUILD_DIR]   (default build/windows)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/windows}
jobs=${ORVMOTION_JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$jobs"

export WINEPREFIX="$PWD/$build/wineprefix" WINEDEBUG=-all
# wine's services start once, outside any pipe: started inside ctest's they would inherit its
# pipes and keep every test discovery waiting for them.
wineserver -p
wine cmd /c exit </dev/null >/dev/null 2>&1
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 180 || status=$?
wineserver -k || true
exit "$status"
