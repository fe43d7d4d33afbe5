#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time on a copy of its
# committed seed corpus. Fails on any crash, sanitizer report, leak, timeout or oversized
# allocation. Usage: scripts/fuzz.sh [seconds per target, default 60]
# Environment: FUZZ_BUILD_DIR (default build/fuzz), CC/CXX (default clang-14/clang++-14).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build="${FUZZ_BUILD_DIR:-build/fuzz}"
targets=(frame_reader request_parser discovery link_records tls_connect_info notification_frame web_request)

CC="${CC:-clang-14}" CXX="${CXX:-clang++-14}" cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVMOTION_FUZZ=ON \
    -DORVMOTION_BUILD_TESTS=OFF -DORVMOTION_BUILD_BENCHMARKS=OFF \
    -DORVMOTION_BUILD_EXAMPLES=OFF -DORVMOTION_BUILD_TOOLS=OFF -DORVMOTION_INSTALL=OFF >/dev/null
cmake --build "$build" -j 8 --target "${targets[@]/#/fuzz_}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
for target in "${targets[@]}"; do
    corpus="$work/$target/corpus"
    mkdir -p "$corpus" "$work/$target/artifacts"
    cp fuzz/"$target"/corpus/* "$corpus"/
    log="$work/$target/log"
    echo "fuzzing $target for ${seconds}s"
    # malloc_limit_mb: no input of a few KB may make the code allocate what a length announces.
    if "$build/fuzz/$target/fuzz_$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=1024 -malloc_limit_mb=64 -print_final_stats=1 \
        -artifact_prefix="$work/$target/artifacts/" "$corpus" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "$target: ${runs:-?} executions, no finding (corpus $(ls "$corpus" | wc -l) inputs)"
    else
        failed=1
        kept="$build/findings/$target"
        mkdir -p "$kept"
        cp -r "$work/$target/artifacts/." "$kept"/ 2>/dev/null || true
        tail -n 60 "$log"
        echo "$target: FINDING, reproducer(s) kept in $kept" >&2
    fi
done
exit "$failed"
