#!/usr/bin/env bash
# Writes the Windows archive orvmotion-VERSION-windows-x64.zip into DIR from a mingw-w64 tree
# (scripts/test-windows.sh builds one) and checks that it holds what README-windows.txt
# promises: the DLL and its import library, the tool, the virtual controller, the headers,
# the CMake package and the licences. Usage: scripts/build-windows-zip.sh BUILD_DIR DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD_DIR DIR}
out=${2:?usage: $0 BUILD_DIR DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
version=$(sed -n 's/^#define ORVMOTION_VERSION_STRING "\(.*\)"$/\1/p' include/orvmotion/Version.h)
name=orvmotion-$version-windows-x64

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G ZIP -B "$work") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "cpack failed"; exit 1; }
contents=$(unzip -Z1 "$work/$name.zip")
for entry in bin/orvmotion.dll bin/orvmotion.exe bin/orvmotion-sim.exe lib/liborvmotion.dll.a \
    bin/orvmotion_c.dll lib/orvmotion_c.lib include/orvmotion/orvmotion_c.h \
    include/orvmotion/orvmotion.h lib/cmake/orvmotion/orvmotionConfig.cmake \
    lib/cmake/orvmotion/orvmotionConfigVersion.cmake lib/cmake/orvmotion/orvmotionTargets.cmake \
    README-windows.txt LICENSE.txt COPYRIGHT.txt THIRD-PARTY-NOTICES.md; do
    grep -qx "$name/$entry" <<<"$contents" || { echo "$name.zip lacks $entry"; exit 1; }
done
grep -q "/share/doc/" <<<"$contents" && { echo "$name.zip carries Debian's doc files"; exit 1; }
mv "$work/$name.zip" "$out/"
echo "$out/$name.zip"
