#!/usr/bin/env bash
# Builds everything (the Python package too) and runs the whole test suite against the
# virtual controller (pytest from a virtual environment included), then the
# Windows build with its platform tests under wine, the installed-package check, the
# sanitizer runs and the fuzzers. Stops at the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

# includes that cross a layer the wrong way: a moment, before anything is built
bash scripts/check-layers.sh
bash scripts/install-deps.sh
jobs=$(nproc)

# A compiler warning fails the build (-Wall -Wextra -Wpedantic on every target).
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVMOTION_BUILD_PYTHON=ON \
    -DORVMOTION_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 180

# the Windows build (mingw-w64) with the tests of its platform code under wine (the whole
# suite passes there too, but wine under parallel load now and then fails to start a
# process: scripts/test-windows.sh --all, see docs/windows.md)
ORVMOTION_JOBS=$jobs bash scripts/test-windows.sh build/windows

# the examples against the installed package, and the API reference without a warning
bash scripts/check-install.sh
# the Debian packages: built, installed, used and removed
bash scripts/check-packages.sh
# sanitizers (asan: whole suite; tsan: transport, link, faults) and fuzzing (60 s per target)
bash scripts/sanitize.sh all
bash scripts/fuzz.sh 60

# One tree per configuration, kept for the next run; what they hold:
du -sh build/*/ 2>/dev/null | sed 's/^/  /'
echo "all tests passed; build trees in build/ ($(du -sh build | cut -f1)); remove build/ to reclaim the space"
