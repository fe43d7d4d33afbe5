#!/usr/bin/env bash
# Installs orvmotion into a temporary prefix and builds every example against the installed
# package: with find_package(orvmotion) (and find_package(orvmotion-records) for the run log's
# example) as a project of its own, and one example of each library with a one-line
# pkg-config compile. Checks that only public headers are installed and that the
# API reference builds without a Doxygen warning (ORVMOTION_DOCS_CHECK=report lists the
# warnings without failing). Leaves nothing behind.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

echo "== build and install into $prefix"
# The packages' build tree, installed under another prefix.
bash scripts/build-package-tree.sh
cmake --install build/package --prefix "$prefix" >/dev/null

echo "== installed files"
libdir=$(find "$prefix" -name 'liborvmotion.so.*' -printf '%h\n' | head -n 1)
[ -n "$libdir" ] || { echo "no liborvmotion.so installed"; exit 1; }
for library in liborvmotion liborvmotion-records; do
    soname=$(objdump -p "$libdir/$library".so.*.*.* | awk '/SONAME/ {print $2}')
    [[ "$soname" =~ ^$library\.so\.[0-9]+$ ]] || { echo "bad SONAME '$soname' of $library"; exit 1; }
done
for tool in orvmotion orvmotion-sim; do
    [ -x "$prefix/bin/$tool" ] || { echo "missing $prefix/bin/$tool"; exit 1; }
done
# Built for /usr, the tools carry no rpath: point the loader at this prefix.
LD_LIBRARY_PATH="$libdir" "$prefix/bin/orvmotion" --version >/dev/null
public=$(cd include && find orvmotion -name '*.h' | sort)
installed=$(cd "$prefix/include" && find . -type f | sed 's|^\./||' | sort)
if [ "$public" != "$installed" ]; then
    echo "installed headers differ from include/orvmotion:"
    diff <(echo "$public") <(echo "$installed") || true
    exit 1
fi
for package in orvmotion orvmotion-records; do
    [ -f "$libdir/cmake/$package/${package}ConfigVersion.cmake" ] ||
        { echo "no version file of $package"; exit 1; }
done

echo "== examples against the installed package (find_package)"
cmake -S examples -B "$work/examples" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/examples" -j "$jobs" >/dev/null
for example in move flat io group stage adjust scan power c-move c-flat runs; do
    [ -x "$work/examples/orvmotion-example-$example" ] || { echo "example $example missing"; exit 1; }
done

echo "== one example with pkg-config"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
c++ -std=c++20 examples/ReadIo.cpp -o "$work/read-io" $(pkg-config --cflags --libs orvmotion) \
    -Wl,-rpath,"$libdir"
# Without arguments it prints its usage and exits 2: proof that it loads the installed library.
status=0
"$work/read-io" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "read-io ended with $status instead of its usage (2)"; exit 1; }

echo "== the run log with pkg-config"
c++ -std=c++20 examples/ListRuns.cpp -o "$work/list-runs" $(pkg-config --cflags --libs orvmotion-records) \
    -Wl,-rpath,"$libdir"
listed=$("$work/list-runs" "$work/runs.sqlite")
[ "$listed" = "0 of 0 runs in sqlite:$work/runs.sqlite" ] || { echo "list-runs says '$listed'"; exit 1; }

echo "== the C interface with pkg-config, as C99"
[ -f "$libdir/liborvmotion_c.so" ] || { echo "no liborvmotion_c.so installed"; exit 1; }
cc -std=c99 -Wall -Wextra -pedantic -Werror examples/c/move_axis.c -o "$work/c-move" \
    $(pkg-config --cflags --libs orvmotion_c) -Wl,-rpath,"$libdir"
status=0
"$work/c-move" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "c-move ended with $status instead of its usage (2)"; exit 1; }

echo "== API reference"
status=0
bash scripts/check-api-docs.sh || status=$?
[ "$status" -eq 0 ] || [ "$status" -eq 77 ] || exit "$status"
echo "install check passed"
