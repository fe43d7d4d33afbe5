#!/usr/bin/env bash
# Builds everything (the Python package too) and runs the whole test suite against the
# virtual controller (pytest from a virtual environment included), then the
# Windows build with its platform tests under wine, the installed-package check, the
# sanitizer runs and the fuzzers. Each stage prints a heading and its time and keeps its
# output in build/logs/STAGE.log; the first failure ends the run with the stage's name, the
# tail of its log and the command that reruns it alone.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/stages.sh
jobs=$(nproc)

# includes that cross a layer the wrong way: a moment, before anything is built
stage layers bash scripts/check-layers.sh
stage deps bash scripts/install-deps.sh

# A compiler warning fails the build (-Wall -Wextra -Wpedantic on every target).
stage configure cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVMOTION_BUILD_PYTHON=ON -DORVMOTION_WERROR=ON
stage build cmake --build build/test -j "$jobs"
stage ctest ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 180

# the Windows build (mingw-w64) with the tests of its platform code under wine (the whole
# suite passes there too, but wine under parallel load now and then fails to start a
# process: scripts/test-windows.sh --all, see docs/windows.md)
stage windows env ORVMOTION_JOBS="$jobs" bash scripts/test-windows.sh build/windows

# the examples against the installed package, and the API reference without a warning
stage install bash scripts/check-install.sh
# the Debian packages: built, installed, used and removed
stage packages bash scripts/check-packages.sh
# sanitizers (asan: whole suite; tsan: transport, link, faults) and fuzzing (30 s per target)
stage asan bash scripts/sanitize.sh asan
stage tsan bash scripts/sanitize.sh tsan
stage fuzz bash scripts/fuzz.sh 30

stages_passed
# One tree per configuration, kept for the next run; what they hold:
du -sh build/*/ 2>/dev/null | sed 's/^/  /'
echo "build trees in build/ ($(du -sh build | cut -f1)); remove build/ to reclaim the space"
