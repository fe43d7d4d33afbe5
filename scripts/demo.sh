#!/usr/bin/env bash
# Builds the library and runs the demo against the built-in virtual controller.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=Release -DORVMOTION_BUILD_TESTS=OFF \
    -DORVMOTION_BUILD_BENCHMARKS=OFF >/dev/null
# Only the demo (the library and the virtual controller come with it); the tool is one
# target more: cmake --build build/demo --target orvmotion-tool, then build/demo/tools/orvmotion.
cmake --build build/demo -j "$(nproc)" --target orvmotion-demo
exec build/demo/examples/orvmotion-demo "$@"
