#!/usr/bin/env bash
# Soak: the demo's workload in a loop against a virtual controller that goes away every
# minute; fails unless resident memory and open descriptors stay flat. Not part of the
# default CI run.
# Usage: scripts/soak.sh [minutes, default 10] [outage period in seconds, default 60]
# Environment: SOAK_BUILD_DIR (default build/soak).
set -euo pipefail
cd "$(dirname "$0")/.."

minutes="${1:-10}"
period="${2:-60}"
build="${SOAK_BUILD_DIR:-build/soak}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVMOTION_BUILD_BENCHMARKS=OFF -DORVMOTION_BUILD_EXAMPLES=OFF >/dev/null
cmake --build "$build" -j 8 --target orvmotion-soak
# Bounded: the run itself plus time to finish its last round.
timeout $((minutes * 60 + 300)) "$build/tests/faults/orvmotion-soak" $((minutes * 60)) "$period"
