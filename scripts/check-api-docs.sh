#!/usr/bin/env bash
# Builds the API reference of the public headers into a temporary folder and fails on any
# Doxygen warning (an undocumented public name, a broken reference), listing them.
# ORVMOTION_DOCS_CHECK=report lists the warnings without failing. Exits 77 when doxygen is
# not installed. Leaves nothing behind.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
command -v doxygen >/dev/null || { echo "doxygen not installed: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cat Doxyfile; echo "OUTPUT_DIRECTORY = $work"; echo "WARN_LOGFILE = $work/warnings.log") |
    doxygen - >/dev/null
if [ -s "$work/warnings.log" ]; then
    echo "Doxygen warnings ($(wc -l <"$work/warnings.log")):"
    sed "s|$root/||" "$work/warnings.log" | head -n 40
    [ "${ORVMOTION_DOCS_CHECK:-fail}" = report ] || exit 1
fi
echo "API reference without a warning"
