#!/usr/bin/env bash
# Sanitizer runs of the test suite (g++):
#   asan  AddressSanitizer + UndefinedBehaviorSanitizer (leaks included), the whole suite;
#   tsan  ThreadSanitizer, the transport, link and fault tests.
# Any sanitizer report fails the run, also one from a child process whose exit status a test
# does not look at: every report is also written to a log file, and any such file is a failure.
# Usage: scripts/sanitize.sh [asan|tsan|all]   (default all)
# Environment: ASAN_BUILD_DIR (default build/asan), TSAN_BUILD_DIR (default build/tsan),
#              SANITIZE_JOBS (default: the processor count).
set -euo pipefail
cd "$(dirname "$0")/.."

which="${1:-all}"
jobs="${SANITIZE_JOBS:-$(nproc)}"
reports="$(mktemp -d)"
trap 'rm -rf "$reports"' EXIT

# g++ 12's flow warnings misfire on instrumented code (std::regex, vector::resize in tests)
# and it warns that TSan cannot see Asio's fences: none of them is about our code.
quiet_instrumented="-Wno-maybe-uninitialized -Wno-stringop-overflow"

# -O1 with line tables only: instrumented builds compile in about half the time of -O2 -g,
# and a report still names file and line of every frame.
configure_and_build() {  # build dir, sanitizer flags, targets (default all)
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
        -DCMAKE_CXX_FLAGS="$2 -fno-omit-frame-pointer $quiet_instrumented" \
        -DCMAKE_EXE_LINKER_FLAGS="$2" -DCMAKE_SHARED_LINKER_FLAGS="$2" \
        -DORVMOTION_BUILD_BENCHMARKS=OFF -DORVMOTION_BUILD_EXAMPLES=OFF >/dev/null
    local build="$1"
    shift 2
    cmake --build "$build" -j "$jobs" ${1:+--target "$@"}
}

# ctest in a subdirectory of the build tree runs only the tests defined there.
run_ctest() {  # directory, per-test timeout, more ctest arguments
    local directory="$1" limit="$2"
    shift 2
    timeout 3000 ctest --test-dir "$directory" -j "$jobs" --output-on-failure --timeout "$limit" "$@"
}

check_reports() {  # name
    # A log holding only notes (e.g. "Running thread ... was not suspended") is no report.
    local found=0
    for report in "$reports/$1".*; do
        [ -e "$report" ] || continue
        grep -qE 'ERROR: |runtime error|WARNING: ThreadSanitizer' "$report" || continue
        [ "$found" -eq 0 ] && echo "$1: sanitizer reports:" >&2
        found=1
        echo "---- $report" >&2
        head -n 80 "$report" >&2
    done
    [ "$found" -eq 0 ] && echo "$1: no sanitizer report"
    return "$found"
}

run_asan() {
    local build="${ASAN_BUILD_DIR:-build/asan}"
    configure_and_build "$build" "-fsanitize=address,undefined -fno-sanitize-recover=all"
    local status=0
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0" \
    ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:log_path=$reports/asan" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/asan-ubsan" \
        run_ctest "$build" 600 || status=1
    check_reports asan || status=1
    check_reports asan-ubsan || status=1
    return "$status"
}

run_tsan() {
    local build="${TSAN_BUILD_DIR:-build/tsan}"
    # Only what the ThreadSanitizer run executes (Ninja's per-directory targets).
    configure_and_build "$build" "-fsanitize=thread -Wno-tsan" tests/ads/all tests/link/all tests/faults/all
    local status=0
    # ThreadSanitizer cannot run the forked child of a threaded process that does not exec
    # (it hangs in the sanitizer's runtime), so tests built on that are left to the asan run.
    local exclude="${TSAN_EXCLUDE:-ForkedChild}"
    for area in ads link faults; do
        [ -d "$build/tests/$area" ] || continue
        # Death tests fork; under ThreadSanitizer they must re-run the binary instead.
        GTEST_DEATH_TEST_STYLE=threadsafe \
        TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$reports/tsan" \
            run_ctest "$build/tests/$area" 900 -E "$exclude" || status=1
    done
    check_reports tsan || status=1
    return "$status"
}

status=0
case "$which" in
    asan) run_asan || status=1 ;;
    tsan) run_tsan || status=1 ;;
    all)
        run_asan || status=1
        run_tsan || status=1
        ;;
    *)
        echo "usage: $0 [asan|tsan|all]" >&2
        exit 2
        ;;
esac
[ "$status" -eq 0 ] && echo "sanitizers: clean" || echo "sanitizers: FAILED" >&2
exit "$status"
