#!/usr/bin/env bash
# Fails unless the C library (liborvmotion_c.so or orvmotion_c.dll) exports exactly the
# functions orvmotion/orvmotion_c.h declares, which are also the names of the .def file.
#   scripts/check-c-exports.sh LIBRARY
set -euo pipefail
cd "$(dirname "$0")/.."
library=$1

declared=$(grep -oE 'ORV_CALL orv_[a-z0-9_]+\(' include/orvmotion/orvmotion_c.h |
           sed 's/^ORV_CALL //; s/($//' | sort)
listed=$(awk '/^EXPORTS/ { go = 1; next } go && NF { print $1 }' src/c_api/orvmotion_c.def | sort)
case $library in
    *.dll)
        exported=$(x86_64-w64-mingw32-objdump -p "$library" |
                   awk '/\[Ordinal\/Name Pointer\] Table/ { go = 1; next }
                        go && /^\t\[/ { print $NF; next } { go = 0 }' | sort) ;;
    *)
        exported=$(nm -D --defined-only "$library" | awk '{ print $3 }' | sort) ;;
esac

status=0
if [[ $declared != "$listed" ]]; then
    echo "the header and src/c_api/orvmotion_c.def differ:"
    diff <(echo "$declared") <(echo "$listed") || true
    status=1
fi
if [[ $declared != "$exported" ]]; then
    echo "$library exports other names than the header declares:"
    diff <(echo "$declared") <(echo "$exported") || true
    status=1
fi
echo "$library: $(echo "$exported" | wc -l) exported symbols"
exit $status
