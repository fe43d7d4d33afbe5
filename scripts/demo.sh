#!/usr/bin/env bash
# Builds the library and runs the demo against the built-in virtual controller.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=Release -DORVMOTION_BUILD_TESTS=OFF \
    -DORVMOTION_BUILD_BENCHMARKS=OFF >/dev/null
# The whole tree, so that it also installs (cmake --install build/demo) and holds the tool
# (build/demo/tools/orvmotion) and the virtual controller (build/demo/sim/orvmotion-sim).
cmake --build build/demo -j "$(nproc)"
exec build/demo/examples/orvmotion-demo "$@"
