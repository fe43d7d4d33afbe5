#!/bin/sh
# System calls per request of the transport: strace -f records responsiveness_bench
# --syscalls N, whose main thread sends N read triples (3N requests) between two getppid()
# marks; the calls of that thread between the marks are counted, by name.
# Usage: bench/responsiveness/syscalls.sh [path/to/responsiveness_bench] [N]
set -eu
bench=${1:-./bench/responsiveness/responsiveness_bench}
count=${2:-3000}
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
strace -f -qq -o "$trace" "$bench" --syscalls "$count"
awk -v requests=$((3 * count)) '
    / getppid\(/ { if (thread == "") { thread = $1; next } if ($1 == thread) { done = 1 } }
    thread != "" && !done && $1 == thread && $2 ~ /^[a-z_0-9]+\(/ {
        name = $2; sub(/\(.*/, "", name); calls[name]++; total++
    }
    END {
        printf "%d calls for %d requests: %.2f per request\n", total, requests, total / requests
        for (name in calls) printf "  %-16s %8d  %.2f per request\n", name, calls[name], calls[name] / requests
    }' "$trace"
